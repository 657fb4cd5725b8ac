# libpng, libjpeg-turbo (built by scripts/setup into .deps/) and zlib (Debian's
# mingw package), all static for the target.
set(COMPANION_DEPS_DIR ${CMAKE_SOURCE_DIR}/.deps CACHE PATH "Where scripts/setup put libpng and libjpeg")
file(GLOB _png_dirs LIST_DIRECTORIES true ${COMPANION_DEPS_DIR}/libpng-*)
file(GLOB _jpeg_dirs LIST_DIRECTORIES true ${COMPANION_DEPS_DIR}/libjpeg-*)
list(GET _png_dirs 0 _png)
list(GET _jpeg_dirs 0 _jpeg)
if(NOT _png OR NOT _jpeg OR NOT EXISTS ${_png}/.done OR NOT EXISTS ${_jpeg}/.done)
  message(FATAL_ERROR "libpng/libjpeg for the target are missing; run scripts/setup")
endif()
file(GLOB _png_lib ${_png}/lib/libpng*.a)
list(GET _png_lib 0 _png_lib)

add_library(dep_zlib STATIC IMPORTED GLOBAL)
set_target_properties(dep_zlib PROPERTIES IMPORTED_LOCATION /usr/i686-w64-mingw32/lib/libz.a)

add_library(dep_png STATIC IMPORTED GLOBAL)
set_target_properties(dep_png PROPERTIES IMPORTED_LOCATION ${_png_lib}
  INTERFACE_INCLUDE_DIRECTORIES ${_png}/include INTERFACE_LINK_LIBRARIES dep_zlib)

add_library(dep_jpeg STATIC IMPORTED GLOBAL)
set_target_properties(dep_jpeg PROPERTIES IMPORTED_LOCATION ${_jpeg}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${_jpeg}/include)
