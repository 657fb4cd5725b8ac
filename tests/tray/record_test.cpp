// TrayIcon's record and its shell calls, seen through the seam:
// every record the class sends, byte for byte where it matters.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tray_test_support.h"

using namespace tray_test;

namespace {

// Byte offsets of the record's fields.
constexpr std::size_t kCbSize = 0, kHwnd = 4, kUid = 8, kFlags = 12, kCallbackMsg = 16,
                      kIcon = 20, kTip = 24, kState = 152, kStateMask = 156, kInfo = 160,
                      kTimeout = 416, kInfoTitle = 420, kInfoFlags = 484;

// Keeps only the handle's low 32 bits, so it can be compared with what u32_at reads from the
// four-byte hWnd slot between offsets 4 and 8.
std::uint32_t handle_bits(const void* h) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h));
}

// Owns one window from make_own_window for the life of a fixture and destroys it on destruction;
// tests pass get() wherever TrayIcon needs a live window.
class Window {
 public:
  Window() : hwnd_(make_own_window()) {}
  ~Window() { DestroyWindow(hwnd_); }
  HWND get() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// The recorder outlives the object: the destructor's NIM_DELETE goes to it.
struct Fixture : ::testing::Test {
  ShellRecorder shell;
  // Members are destroyed in reverse order, so icon goes first and its destructor's NIM_DELETE
  // still names a window that exists.
  Window window;
  std::unique_ptr<TrayIcon> icon = std::make_unique<TrayIcon>();
  // Installing the seam before any test body runs means every shell call the test makes is
  // captured by the recorder.
  void SetUp() override { icon->set_shell_notify(shell.seam()); }
  // Returns a copy of the newest recorded call; tests that depend on how many calls were made
  // check the count first.
  ShellCall last() const { return shell.calls().back(); }
};

using Record = Fixture;
using Tip = Fixture;
using Balloon = Fixture;
using SetIcon = Fixture;
using Delete = Fixture;
using Copy = Fixture;
using Destroy = Fixture;

// A member-function pointer to a virtual function holds 1 + the slot's byte
// offset in the Itanium C++ ABI that mingw g++ uses.
template <class M>
int slot_of(M member) {
  // The Itanium member-function pointer is two words, a function word and a this-adjustment, so
  // the memcpy fills words exactly.
  static_assert(sizeof(M) == 2 * sizeof(void*));
  std::uintptr_t words[2];
  std::memcpy(words, &member, sizeof member);
  // The low bit of the first word marks a virtual function; for a non-virtual one that word is the
  // function's address.
  EXPECT_EQ(words[0] & 1, 1u) << "not a virtual function";
  // Example with four-byte pointers: the copy slot's word is 1 + 8 = 9, and (9 - 1) / 4 gives slot
  // 2.
  return static_cast<int>((words[0] - 1) / sizeof(void*));
}

// A subclass such as CountingIcon or StandInIcon only intercepts calls if each operation sits in
// the slot the class's own calls go through, so this pins every operation's slot.
TEST(TrayIconClass, MethodTableHoldsTheOperationsInTheirOrder) {
  // Slot 0 of the method table (the destructor) takes the ABI's slots 0 and 1 (the
  // complete and the deleting destructor); operation k of the table is slot k + 1.
  EXPECT_EQ(slot_of(&TrayIcon::TrayIcon_copy), 2);
  EXPECT_EQ(slot_of(&TrayIcon::TrayIcon_find_tray_toolbar), 3);
  EXPECT_EQ(slot_of(&TrayIcon::TrayIcon_find_overflow_toolbar), 4);
  EXPECT_EQ(slot_of(&TrayIcon::TrayIcon_add), 5);
  EXPECT_EQ(slot_of(&TrayIcon::TrayIcon_delete), 6);
  EXPECT_EQ(slot_of(&TrayIcon::TrayIcon_set_tip), 7);
  EXPECT_EQ(slot_of(&TrayIcon::TrayIcon_show_balloon), 8);
  EXPECT_EQ(slot_of(&TrayIcon::TrayIcon_set_icon), 9);
  EXPECT_EQ(slot_of(&TrayIcon::TrayIcon_icon_from_ico), 10);
  EXPECT_EQ(slot_of(&TrayIcon::TrayIcon_hook_window), 11);
  EXPECT_EQ(slot_of(&TrayIcon::TrayIcon_refresh_tray), 12);
}

// Distinct values are written at fields far apart, so a shifted or reordered field shows up as a
// wrong value at its offset rather than passing by accident.
TEST(TrayIconClass, RecordFieldsLandAtTheirOffsets) {
  NotifyIconRecord r{};
  r.uTimeout = 0x11223344;
  r.dwInfoFlags = 0x55667788;
  r.szTip[0] = 'T';
  r.szInfo[0] = 'I';
  r.szInfoTitle[0] = 'H';
  EXPECT_EQ(u32_at(r, kTimeout), 0x11223344u);
  EXPECT_EQ(u32_at(r, kInfoFlags), 0x55667788u);
  EXPECT_EQ(bytes_of(r)[kTip], 'T');
  EXPECT_EQ(bytes_of(r)[kInfo], 'I');
  EXPECT_EQ(bytes_of(r)[kInfoTitle], 'H');
  EXPECT_EQ(sizeof r, 488u);
}

TEST(TrayIconClass, ConstructorRegistersTaskbarCreatedAndLeavesTheRestZero) {
  TrayIcon icon;
  EXPECT_EQ(icon.taskbar_created_message(), RegisterWindowMessageA("TaskbarCreated"));
  EXPECT_GE(icon.taskbar_created_message(), 0xC000u);  // a registered message
  // Before any add the record is all zero, cbSize included; the delete test for an icon that was
  // never added depends on this.
  EXPECT_TRUE(all_zero(icon.record()));
  EXPECT_EQ(icon.icon_window(), nullptr);
  EXPECT_EQ(icon.previous_window_procedure(), nullptr);
}

TEST_F(Record, AddSendsTheWholeRecordByteForByte) {
  ASSERT_EQ(icon->TrayIcon_add(window.get(), std::nullopt, "Tarvel"), 1);
  ASSERT_EQ(shell.calls().size(), 1u);
  const ShellCall call = last();
  const NotifyIconRecord& r = call.record;
  EXPECT_EQ(call.message, static_cast<DWORD>(NIM_ADD));
  EXPECT_EQ(u32_at(r, kCbSize), 488u);
  // hWnd is compared through handle_bits because u32_at yields only the slot's four bytes.
  EXPECT_EQ(u32_at(r, kHwnd), handle_bits(window.get()));
  EXPECT_EQ(u32_at(r, kUid), 1u);
  EXPECT_EQ(u32_at(r, kFlags), 0x17u);
  EXPECT_EQ(u32_at(r, kCallbackMsg), 11685u);
  EXPECT_EQ(u32_at(r, kIcon), 0u);  // the window has no small icon
  EXPECT_EQ(text_at(r, kTip, 128), "Tarvel");
  EXPECT_EQ(u32_at(r, kState), 0u);
  EXPECT_EQ(u32_at(r, kStateMask), 0u);
  EXPECT_EQ(text_at(r, kInfo, 256), "");
  // Add puts 10000 in the timeout, while show_balloon without a timeout puts 3000.
  EXPECT_EQ(u32_at(r, kTimeout), 10000u);
  EXPECT_EQ(text_at(r, kInfoTitle, 64), "");
  EXPECT_EQ(u32_at(r, kInfoFlags), 0u);
  // Every byte the fields above do not name is zero: nothing stale goes out.
  NotifyIconRecord expected{};
  expected.cbSize = 488;
  expected.hWnd = window.get();
  expected.uID = 1;
  expected.uFlags = 0x17;
  expected.uCallbackMessage = 11685;
  // Six bytes are copied with no terminator; the zero-initialised record supplies the NUL at
  // szTip[6].
  std::memcpy(expected.szTip, "Tarvel", 6);
  expected.uTimeout = 10000;
  EXPECT_TRUE(same_bytes(r, expected));
  // The stored record matches what was sent, and later NIM_MODIFY calls start from it.
  EXPECT_TRUE(same_bytes(icon->record(), expected));
  EXPECT_EQ(icon->icon_window(), window.get());
}

TEST_F(Record, AddReturnsTheShellsAnswerAndKeepsTheValuesWhenRefused) {
  shell.answer = FALSE;
  EXPECT_EQ(icon->TrayIcon_add(window.get(), std::nullopt, "x"), 0);
  // Refusal does not undo the stored values, so a later set_tip or balloon still goes out with the
  // window and size from this add.
  EXPECT_EQ(icon->record().cbSize, 488u);  // not rolled back
  EXPECT_EQ(icon->icon_window(), window.get());
  // Returning 7 unchanged shows the shell's answer is not squeezed to 0 or 1.
  shell.answer = 7;  // passed on as it comes
  EXPECT_EQ(icon->TrayIcon_add(window.get()), 7);
}

TEST_F(Record, AddOnSomethingThatIsNotAWindowChangesNothing) {
  // A handle that was valid and then destroyed, so the check has to reject a dead handle as well
  // as a null one or an invented one.
  HWND gone = make_own_window();
  DestroyWindow(gone);
  const HWND cases[] = {nullptr, reinterpret_cast<HWND>(0x1234), gone};
  for (HWND h : cases) {
    EXPECT_EQ(icon->TrayIcon_add(h, make_ico({16}), "tip"), 0);
    EXPECT_TRUE(all_zero(icon->record()));
    EXPECT_EQ(icon->icon_window(), nullptr);
  }
  // Not one call reaches the shell, so the window is checked before any field of the record is
  // written.
  EXPECT_TRUE(shell.calls().empty());
}

TEST_F(Record, AddWithoutIconTakesTheWindowsSmallIcon) {
  EXPECT_EQ(icon->TrayIcon_add(window.get()), 1);
  // The fixture's window has no small icon yet, so the icon slot stays null.
  EXPECT_EQ(last().record.hIcon, nullptr);
  EXPECT_EQ(text_at(last().record, kTip, 128), "");  // omitted tip: empty
  HICON small = LoadIconA(nullptr, IDI_APPLICATION);
  // Add reads the window's small icon when it is called, so setting it here changes what the next
  // add sends.
  SendMessageA(window.get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  EXPECT_EQ(icon->TrayIcon_add(window.get()), 1);
  EXPECT_EQ(last().record.hIcon, small);
  // Add does not check whether the icon was already added; it sends NIM_ADD each time.
  EXPECT_EQ(last().message, static_cast<DWORD>(NIM_ADD));  // added again
}

TEST_F(Record, AddWithIconBytesMakesTheIconFromEntryZero) {
  EXPECT_EQ(icon->TrayIcon_add(window.get(), make_ico({16, 32}), "t"), 1);
  EXPECT_NE(last().record.hIcon, nullptr);
  // Bytes that make no icon: the icon is added without a picture.
  EXPECT_EQ(icon->TrayIcon_add(window.get(), Bytes{1, 2, 3}, "t"), 1);
  EXPECT_EQ(last().message, static_cast<DWORD>(NIM_ADD));
  EXPECT_EQ(last().record.hIcon, nullptr);
}

// A test double that counts the calls reaching its slot of the table.
class CountingIcon : public TrayIcon {
 public:
  int icon_calls = 0;
  std::int32_t last_index = -1;
  // Starts true, so only a call with both size pointers null makes it false.
  bool asked_size = true;
  HICON TrayIcon_icon_from_ico(const Bytes&, std::int32_t index, std::int32_t* w,
                               std::int32_t* h) override {
    ++icon_calls;
    last_index = index;
    asked_size = w != nullptr || h != nullptr;
    // A stock icon gives a known handle that the test can look for in the recorded record.
    return LoadIconA(nullptr, IDI_WARNING);
  }
};

TEST_F(Record, AddAndSetIconCallIconFromIcoThroughTheMethodTable) {
  CountingIcon counting;
  counting.set_shell_notify(shell.seam());
  // Empty bytes still go to icon_from_ico: it is the presence of bytes, not their content, that
  // decides the path, and this override returns an icon for any input.
  EXPECT_EQ(counting.TrayIcon_add(window.get(), Bytes{}, "t"), 1);
  EXPECT_EQ(counting.icon_calls, 1);
  EXPECT_EQ(counting.last_index, 0);
  EXPECT_FALSE(counting.asked_size);
  EXPECT_EQ(last().record.hIcon, LoadIconA(nullptr, IDI_WARNING));
  EXPECT_EQ(counting.TrayIcon_set_icon(Bytes{}), 1);
  EXPECT_EQ(counting.icon_calls, 2);
  EXPECT_EQ(counting.TrayIcon_add(window.get(), std::nullopt, "t"), 1);
  // With nullopt, add takes the window's icon and does not call icon_from_ico.
  EXPECT_EQ(counting.icon_calls, 2);  // no bytes: the window's icon
}

// --- cutting the three text fields ----------------------------------------

const std::string kZhong = "\xD6\xD0";  // 中 in GBK

// text is what a method is given; stored is what the fixed-width field must hold afterwards.
struct CutCase {
  std::string text;
  std::string stored;
};

// width counts the field's bytes including the terminator, so keep is the most text that fits; for
// width 128, a 128-byte run of 'c' is stored as 127.
std::vector<CutCase> cut_cases(std::size_t width) {
  // Callers pass 64, 128 or 256, so the keep - 1 and keep - 2 below cannot wrap.
  const std::size_t keep = width - 1;
  return {
      {"", ""},
      {"a", "a"},
      {std::string(keep - 1, 'a'), std::string(keep - 1, 'a')},
      {std::string(keep, 'b'), std::string(keep, 'b')},            // fits whole
      {std::string(width, 'c'), std::string(keep, 'c')},            // width: cut
      {std::string(width + 1, 'd'), std::string(keep, 'd')},
      {std::string(5000, 'e'), std::string(keep, 'e')},
      // The cut falls inside a GBK character: its first byte stays.
      {std::string(keep - 1, 'f') + kZhong, std::string(keep - 1, 'f') + "\xD6"},
      // A whole character just fits.
      {std::string(keep - 2, 'g') + kZhong, std::string(keep - 2, 'g') + kZhong},
      {"中文提示", "中文提示"},
  };
}

TEST_F(Tip, SetTipCutsAt127BytesAndEmptiesTheBalloon) {
  ASSERT_EQ(icon->TrayIcon_add(window.get(), std::nullopt, "first"), 1);
  for (const auto& c : cut_cases(128)) {
    // The balloon is filled before each set_tip so the later checks can see that set_tip empties
    // it.
    ASSERT_EQ(icon->TrayIcon_show_balloon("title", "text"), 1);
    EXPECT_EQ(icon->TrayIcon_set_tip(c.text), 1);
    const ShellCall call = last();
    EXPECT_EQ(call.message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(text_at(call.record, kTip, 128), c.stored) << c.text.size() << " bytes";
    EXPECT_TRUE(field_terminated(call.record, kTip, 128));
    EXPECT_EQ(text_at(call.record, kInfo, 256), "");
    EXPECT_EQ(text_at(call.record, kInfoTitle, 64), "");
    // Set_tip leaves the flags as add set them.
    EXPECT_EQ(call.record.uFlags, 0x17u);
  }
}

TEST_F(Tip, AddCutsALongTipAt127BytesSoTheRecordNeverOverflows) {
  for (const auto& c : cut_cases(128)) {
    EXPECT_EQ(icon->TrayIcon_add(window.get(), std::nullopt, c.text), 1);
    EXPECT_EQ(text_at(last().record, kTip, 128), c.stored) << c.text.size() << " bytes";
    EXPECT_TRUE(field_terminated(last().record, kTip, 128));
    // dwState begins at offset 152, which is 24 + 128, the first byte after the tip field.
    EXPECT_EQ(last().record.dwState, 0u);  // the field after szTip is untouched
  }
}

TEST_F(Balloon, TitleCutsAt63BytesAndTextAt255) {
  ASSERT_EQ(icon->TrayIcon_add(window.get(), std::nullopt, "tip"), 1);
  for (const auto& c : cut_cases(64)) {
    EXPECT_EQ(icon->TrayIcon_show_balloon(c.text, "x"), 1);
    EXPECT_EQ(text_at(last().record, kInfoTitle, 64), c.stored) << c.text.size() << " bytes";
    EXPECT_TRUE(field_terminated(last().record, kInfoTitle, 64));
    // No flags were given, so show_balloon writes the default of 0.
    EXPECT_EQ(last().record.dwInfoFlags, 0u);
  }
  for (const auto& c : cut_cases(256)) {
    EXPECT_EQ(icon->TrayIcon_show_balloon("t", c.text), 1);
    EXPECT_EQ(text_at(last().record, kInfo, 256), c.stored) << c.text.size() << " bytes";
    EXPECT_TRUE(field_terminated(last().record, kInfo, 256));
    // No timeout was given, so the default of 3000 replaces add's 10000.
    EXPECT_EQ(last().record.uTimeout, 3000u);
  }
}

TEST_F(Balloon, SendsEverythingAgainWithTheGivenOrDefaultValues) {
  ASSERT_EQ(icon->TrayIcon_add(window.get(), std::nullopt, "Tarvel"), 1);
  struct Case {
    std::string title, text;
    std::optional<std::int32_t> flags, timeout;
    DWORD want_flags;
    UINT want_timeout;
  } cases[] = {
      {"张三", "有新提醒(3)", 0, 3000, 0, 3000},  // the companion's call
      {"name", "text", std::nullopt, std::nullopt, 0, 3000},
      {"name", "text", 1, 5000, 1, 5000},
      {"", "text", 0x20, 0, 0x20, 0},              // a given 0 is 0, not 3000
  };
  // Each call starts from the record left by the one before, so every field is checked each time
  // to catch a value left over from the previous case.
  for (const auto& c : cases) {
    EXPECT_EQ(icon->TrayIcon_show_balloon(c.title, c.text, c.flags, c.timeout), 1);
    const ShellCall call = last();
    EXPECT_EQ(call.message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_EQ(text_at(call.record, kInfoTitle, 64), c.title);
    EXPECT_EQ(text_at(call.record, kInfo, 256), c.text);
    EXPECT_EQ(u32_at(call.record, kInfoFlags), c.want_flags);
    EXPECT_EQ(u32_at(call.record, kTimeout), c.want_timeout);
    // Message, icon, tip and balloon all go again.
    EXPECT_EQ(u32_at(call.record, kCbSize), 488u);
    EXPECT_EQ(u32_at(call.record, kUid), 1u);
    EXPECT_EQ(u32_at(call.record, kFlags), 0x17u);
    EXPECT_EQ(u32_at(call.record, kCallbackMsg), 11685u);
    EXPECT_EQ(text_at(call.record, kTip, 128), "Tarvel");
  }
  // The record keeps the last balloon's text after the call returns.
  EXPECT_EQ(std::string(icon->record().szInfo), "text");
  // "有新提醒(" is 9 GBK bytes beginning D3 D0.
  EXPECT_EQ(std::string("有新提醒(").size(), 9u);
}

TEST_F(Balloon, EmptyTitleLeavesTheFieldAllZero) {
  ASSERT_EQ(icon->TrayIcon_add(window.get()), 1);
  // A 63-byte title fills the field up to its terminator, so any byte the next call failed to
  // clear would show.
  icon->TrayIcon_show_balloon(std::string(63, 'T'), "one");
  icon->TrayIcon_show_balloon("", "two");
  const NotifyIconRecord r = last().record;
  // An empty title must zero all 64 bytes, not only the first one.
  for (std::size_t i = 0; i < 64; ++i) ASSERT_EQ(bytes_of(r)[kInfoTitle + i], 0) << i;
  // "one" and "two" are both three bytes, so every byte after them must be zero.
  for (std::size_t i = 3; i < 256; ++i) ASSERT_EQ(bytes_of(r)[kInfo + i], 0) << i;
}

TEST_F(SetIcon, BytesThatMakeNoIconSendNothing) {
  ASSERT_EQ(icon->TrayIcon_add(window.get(), std::nullopt, "tip"), 1);
  const NotifyIconRecord before = icon->record();
  // Neither empty bytes nor 21 zero bytes make an icon; set_icon then returns 0, sends nothing and
  // leaves the record as it was.
  EXPECT_EQ(icon->TrayIcon_set_icon(Bytes{}), 0);
  EXPECT_EQ(icon->TrayIcon_set_icon(Bytes(21, 0)), 0);
  EXPECT_EQ(shell.calls().size(), 1u);
  EXPECT_TRUE(same_bytes(icon->record(), before));
}

TEST_F(SetIcon, NewPictureGoesWithTheBalloonStillInTheRecord) {
  ASSERT_EQ(icon->TrayIcon_add(window.get(), std::nullopt, "tip"), 1);
  icon->TrayIcon_show_balloon("title", "still here");
  EXPECT_EQ(icon->TrayIcon_set_icon(make_ico({16})), 1);
  const ShellCall call = last();
  EXPECT_EQ(call.message, static_cast<DWORD>(NIM_MODIFY));
  EXPECT_NE(call.record.hIcon, nullptr);
  EXPECT_EQ(call.record.uFlags, 0x17u);
  // Set_icon leaves the balloon fields as they are, so the balloon shown earlier is sent again
  // with the new picture.
  EXPECT_EQ(text_at(call.record, kInfo, 256), "still here");
  EXPECT_EQ(text_at(call.record, kTip, 128), "tip");
}

TEST_F(Delete, SendsNimDeleteWithTheAddedIdentityAndEmptiesTheBalloon) {
  ASSERT_EQ(icon->TrayIcon_add(window.get(), std::nullopt, "tip"), 1);
  icon->TrayIcon_show_balloon("title", "text", 1, 5000);
  EXPECT_EQ(icon->TrayIcon_delete(), 1);
  const ShellCall call = last();
  EXPECT_EQ(call.message, static_cast<DWORD>(NIM_DELETE));
  EXPECT_EQ(call.record.cbSize, 488u);
  EXPECT_EQ(call.record.hWnd, window.get());
  EXPECT_EQ(call.record.uID, 1u);
  EXPECT_EQ(text_at(call.record, kInfo, 256), "");
  EXPECT_EQ(text_at(call.record, kInfoTitle, 64), "");
  // The other fields keep their values.
  EXPECT_EQ(text_at(call.record, kTip, 128), "tip");
  // Delete empties only the two balloon text fields; the timeout and flags set by the balloon
  // stay.
  EXPECT_EQ(call.record.uTimeout, 5000u);
  EXPECT_EQ(call.record.dwInfoFlags, 1u);
  // After delete the object no longer holds the window or a previous window procedure.
  EXPECT_EQ(icon->icon_window(), nullptr);
  EXPECT_EQ(icon->previous_window_procedure(), nullptr);
}

TEST_F(Delete, TwiceSendsNimDeleteAgainAndReturnsTheShellsAnswer) {
  ASSERT_EQ(icon->TrayIcon_add(window.get()), 1);
  EXPECT_EQ(icon->TrayIcon_delete(), 1);
  shell.answer = FALSE;  // the icon is already gone
  EXPECT_EQ(icon->TrayIcon_delete(), 0);
  // The calls are add, delete and delete: delete keeps no note of an earlier delete and sends
  // again.
  ASSERT_EQ(shell.calls().size(), 3u);
  EXPECT_EQ(last().message, static_cast<DWORD>(NIM_DELETE));
  EXPECT_EQ(last().record.hWnd, window.get());
}

TEST_F(Delete, NeverAddedStillSendsNimDeleteWithAnAllZeroRecord) {
  // The recorder's default answer is 1, so this 1 comes from the recorder and not from any check
  // on the all-zero record.
  EXPECT_EQ(icon->TrayIcon_delete(), 1);
  ASSERT_EQ(shell.calls().size(), 1u);
  EXPECT_EQ(last().message, static_cast<DWORD>(NIM_DELETE));
  EXPECT_TRUE(all_zero(last().record));
}

TEST_F(Copy, HasAnEqualRecordOfItsOwnAndMakesNoShellCall) {
  ASSERT_EQ(icon->TrayIcon_add(window.get(), std::nullopt, "tip"), 1);
  icon->TrayIcon_show_balloon("title", "text", 2, 4000);
  // The call list is cleared so the empty check afterwards counts only calls made by the copy.
  shell.clear();
  std::unique_ptr<TrayIcon> copy = icon->TrayIcon_copy();
  EXPECT_TRUE(shell.calls().empty());
  EXPECT_TRUE(same_bytes(copy->record(), icon->record()));
  EXPECT_EQ(copy->taskbar_created_message(), icon->taskbar_created_message());
  // The copy holds the same window and previous procedure values, so both objects refer to one
  // window.
  EXPECT_EQ(copy->icon_window(), icon->icon_window());
  EXPECT_EQ(copy->previous_window_procedure(), icon->previous_window_procedure());
  EXPECT_NE(&copy->record(), &icon->record());

  // Changes go one way only: the copy's tip leaves the original alone, and the original's balloon
  // leaves the copy alone.
  copy->TrayIcon_set_tip("copy's tip");
  EXPECT_EQ(std::string(icon->record().szTip), "tip");
  EXPECT_EQ(std::string(icon->record().szInfo), "text");
  icon->TrayIcon_show_balloon("first's", "balloon");
  EXPECT_EQ(std::string(copy->record().szInfoTitle), "");
  EXPECT_EQ(std::string(copy->record().szTip), "copy's tip");
}

TEST_F(Destroy, RemovesTheIcon) {
  ASSERT_EQ(icon->TrayIcon_add(window.get(), std::nullopt, "tip"), 1);
  icon->TrayIcon_show_balloon("t", "x");
  // reset runs the destructor while the recorder is still alive; the NIM_DELETE it sends has its
  // balloon text emptied, as delete does.
  icon.reset();
  const ShellCall call = last();
  EXPECT_EQ(call.message, static_cast<DWORD>(NIM_DELETE));
  EXPECT_EQ(call.record.hWnd, window.get());
  EXPECT_EQ(text_at(call.record, kInfo, 256), "");
}

}  // namespace
