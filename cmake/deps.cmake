# libpng, libjpeg-turbo (built by scripts/setup into .deps/ from Debian's
# patched source packages) and zlib (Debian's mingw package), all static for
# the target.
set(COMPANION_DEPS_DIR ${CMAKE_SOURCE_DIR}/.deps CACHE PATH "Where scripts/setup put libpng and libjpeg")

# scripts/setup keeps exactly one finished build per library, in a directory
# named after its Debian revision (libpng-1.6.39-2+deb12u5). A directory named
# after the upstream version alone holds a build of the bare tarball, without
# Debian's fixes, and is never used.
function(companion_find_dep name out_dir out_revision)
  file(GLOB _dirs LIST_DIRECTORIES true ${COMPANION_DEPS_DIR}/${name}-*-*)
  set(_done "")
  foreach(_d ${_dirs})
    if(IS_DIRECTORY ${_d} AND EXISTS ${_d}/.done)
      list(APPEND _done ${_d})
    endif()
  endforeach()
  list(LENGTH _done _count)
  if(_count EQUAL 0)
    message(FATAL_ERROR "${name} for the target is missing from ${COMPANION_DEPS_DIR}, "
      "or was built from an unpatched tarball; run scripts/setup")
  elseif(_count GREATER 1)
    message(FATAL_ERROR "more than one build of ${name} in ${COMPANION_DEPS_DIR} (${_done}); "
      "run scripts/setup, which keeps only the one it chose")
  endif()
  file(STRINGS ${_done}/.done _revision REGEX "^revision ")
  string(REGEX REPLACE "^revision " "" _revision "${_revision}")
  if(NOT _revision)
    message(FATAL_ERROR "${_done} does not say which Debian revision it holds; run scripts/setup")
  endif()
  set(${out_dir} ${_done} PARENT_SCOPE)
  set(${out_revision} ${_revision} PARENT_SCOPE)
endfunction()

companion_find_dep(libpng _png _png_revision)
companion_find_dep(libjpeg-turbo _jpeg _jpeg_revision)
message(STATUS "Picture libraries: libpng ${_png_revision}, libjpeg-turbo ${_jpeg_revision}")

file(GLOB _png_lib ${_png}/lib/libpng*.a)
if(NOT _png_lib OR NOT EXISTS ${_jpeg}/lib/libjpeg.a)
  message(FATAL_ERROR "the libraries in ${_png} or ${_jpeg} are incomplete; remove them and run scripts/setup")
endif()
list(GET _png_lib 0 _png_lib)

add_library(dep_zlib STATIC IMPORTED GLOBAL)
set_target_properties(dep_zlib PROPERTIES IMPORTED_LOCATION /usr/i686-w64-mingw32/lib/libz.a)

add_library(dep_png STATIC IMPORTED GLOBAL)
set_target_properties(dep_png PROPERTIES IMPORTED_LOCATION ${_png_lib}
  INTERFACE_INCLUDE_DIRECTORIES ${_png}/include INTERFACE_LINK_LIBRARIES dep_zlib)

add_library(dep_jpeg STATIC IMPORTED GLOBAL)
set_target_properties(dep_jpeg PROPERTIES IMPORTED_LOCATION ${_jpeg}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${_jpeg}/include)
