/*
 * Implements the site objects that the hosted WebBrowser control calls back. BrowserSite answers
 * the client-site, in-place-site, frame and UI-handler calls from one object, and asks its
 * SiteOwner for the host window and whether a context menu was refused. BrowserEvents receives
 * DWebBrowserEvents2 calls through Invoke and passes title and navigation changes to the same
 * owner. Each keeps its own reference count and deletes itself at zero. Once detached, each falls
 * back to fixed answers.
 */
#include "platform/webview/browser_site.h"

#include <exdispid.h>

namespace webview {

// ---- BrowserSite ----

ComPtr<BrowserSite> BrowserSite::make(SiteOwner* owner) {
  return ComPtr<BrowserSite>::adopt(new BrowserSite(owner));
}

// Each interface is handed out as the matching base subobject, so the pointer carries that
// interface's vtable. IOleWindow goes out as the in-place site and IOleInPlaceUIWindow as the
// frame, since each derives from those. Every success adds one reference for the caller.
HRESULT BrowserSite::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *out = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *out = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
    *out = static_cast<IOleInPlaceFrame*>(this);
  } else if (iid == IID_IDocHostUIHandler) {
    *out = static_cast<IDocHostUIHandler*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// Returns the count taken before any deletion, so nothing touches the object after delete.
ULONG BrowserSite::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT BrowserSite::GetMoniker(DWORD, DWORD, IMoniker** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT BrowserSite::GetContainer(IOleContainer** out) {
  if (out) *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT BrowserSite::GetWindow(HWND* out) {
  if (!out) return E_POINTER;
  *out = owner_ ? owner_->host_window() : nullptr;
  // Fails once the site is detached, or when the owner has no host window.
  return *out ? S_OK : E_FAIL;
}

HRESULT BrowserSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                      LPRECT pos, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (!frame || !doc || !pos || !clip || !info) return E_POINTER;
  *doc = nullptr;
  *frame = nullptr;
  HWND host = owner_ ? owner_->host_window() : nullptr;
  if (!host) return E_FAIL;
  *frame = static_cast<IOleInPlaceFrame*>(this);
  AddRef();
  // Position and clip are both the host's whole client area. The frame window is the host's
  // top-level ancestor.
  GetClientRect(host, pos);
  *clip = *pos;
  info->fMDIApp = FALSE;
  info->hwndFrame = GetAncestor(host, GA_ROOT);
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

// S_FALSE lets the control show its own menu, which is also what happens after detach.
HRESULT BrowserSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) {
  // S_OK: the host has dealt with it, so the control shows no menu.
  return owner_ && owner_->context_menu_refused() ? S_OK : S_FALSE;
}

HRESULT BrowserSite::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;  // the page meets the window's edges
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

HRESULT BrowserSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
  if (key) *key = nullptr;
  return E_NOTIMPL;
}

HRESULT BrowserSite::GetDropTarget(IDropTarget*, IDropTarget** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT BrowserSite::GetExternal(IDispatch** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

// S_FALSE with a null result leaves the URL as the control gave it.
HRESULT BrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* out) {
  if (out) *out = nullptr;
  return S_FALSE;
}

HRESULT BrowserSite::FilterDataObject(IDataObject*, IDataObject** out) {
  if (out) *out = nullptr;
  return S_FALSE;
}

// ---- BrowserEvents ----

namespace {

// The text a VARIANT argument holds, directly or by reference.
const wchar_t* text_of(const VARIANT& v) {
  if (V_VT(&v) == VT_BSTR) return V_BSTR(&v);
  if (V_VT(&v) == (VT_BSTR | VT_BYREF) && V_BSTRREF(&v)) return *V_BSTRREF(&v);
  if (V_VT(&v) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(&v)) return text_of(*V_VARIANTREF(&v));
  return nullptr;
}

// A frame is known by the identity of its object: the same frame gives the
// same number for as long as it lives.
std::int32_t frame_id_of(const VARIANT& v) {
  // Gives zero for a missing or non-object argument. Querying IUnknown yields the identity
  // pointer, so two IDispatch pointers to one frame give the same number.
  if (V_VT(&v) != VT_DISPATCH || !V_DISPATCH(&v)) return 0;
  ComPtr<IUnknown> identity = ComPtr<IDispatch>::share(V_DISPATCH(&v)).query<IUnknown>();
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(identity.get()));
}

}  // namespace

ComPtr<BrowserEvents> BrowserEvents::make(SiteOwner* owner) {
  return ComPtr<BrowserEvents>::adopt(new BrowserEvents(owner));
}

HRESULT BrowserEvents::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

ULONG BrowserEvents::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT BrowserEvents::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT BrowserEvents::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                              EXCEPINFO*, UINT*) {
  if (!owner_ || !params) return S_OK;
  // Arguments arrive last first.
  try {
    switch (id) {
      case DISPID_TITLECHANGE:
        if (params->cArgs >= 1) owner_->on_title_changed(text_of(params->rgvarg[0]));
        break;
      case DISPID_NAVIGATECOMPLETE2:
        if (params->cArgs >= 2) {
          // rgvarg[0] is the URL, the last argument, and rgvarg[1] is the frame object. text_of
          // gives null when the URL is not text.
          owner_->on_url_changed(text_of(params->rgvarg[0]), frame_id_of(params->rgvarg[1]));
        }
        break;
      default:
        break;
    }
  } catch (...) {
    // Nothing may leave a COM callback; the event is lost, the view goes on.
  }
  return S_OK;
}

}  // namespace webview
