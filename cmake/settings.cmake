# Compiler settings shared by every target.
add_compile_options(-finput-charset=UTF-8 -fexec-charset=GBK
                    -Wall -Wextra -Wpedantic -Wno-unused-parameter)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
add_link_options(-static -static-libgcc -static-libstdc++)
# The shipped program carries no symbol tables: they more than double its size
# and a user has no use for them. Other builds keep them for debugging.
add_link_options($<$<CONFIG:Release>:-s>)

if(COMPANION_CHECKS)
  # AddressSanitizer and ThreadSanitizer do not link for this target;
  # these do, and they trap under Wine.
  add_compile_options(-fsanitize=undefined -fsanitize-undefined-trap-on-error
                      -fstack-protector-strong -D_FORTIFY_SOURCE=2)
  add_link_options(-fsanitize=undefined -fsanitize-undefined-trap-on-error
                   -fstack-protector-strong)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(-O1)   # _FORTIFY_SOURCE needs optimisation
  endif()
endif()

# The forum's base URL and cookie domain, written into a header. Without a
# forum, a loopback address is derived from the build directory, so that build
# trees side by side never share a sample forum.
if(FORUM_BASE_URL STREQUAL "")
  string(MD5 _h "${CMAKE_BINARY_DIR}")
  foreach(i 0 2 4)
    string(SUBSTRING "${_h}" ${i} 2 _hex)
    math(EXPR _byte "0x${_hex} % 250 + 2")
    list(APPEND _octets ${_byte})
  endforeach()
  list(JOIN _octets "." _tail)
  set(SAMPLE_FORUM_HOST "127.${_tail}")
  set(SAMPLE_FORUM_PORT 18080)
  set(FORUM_BASE_URL_EFFECTIVE "http://${SAMPLE_FORUM_HOST}:${SAMPLE_FORUM_PORT}")
  file(WRITE ${CMAKE_BINARY_DIR}/sample_forum.txt "${SAMPLE_FORUM_HOST} ${SAMPLE_FORUM_PORT}\n")
else()
  set(FORUM_BASE_URL_EFFECTIVE "${FORUM_BASE_URL}")
  file(REMOVE ${CMAKE_BINARY_DIR}/sample_forum.txt)
endif()
if(FORUM_COOKIE_DOMAIN STREQUAL "")
  string(REGEX REPLACE "^[A-Za-z]+://" "" _host "${FORUM_BASE_URL_EFFECTIVE}")
  string(REGEX REPLACE "[/:].*$" "" _host "${_host}")
  string(FIND "${_host}" "." _dot)
  # An address has no parent domain: its cookies belong to the address itself
  # (the local sample forum is reached by one).
  if(_host MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    set(_domain "${_host}")
  elseif(_dot GREATER -1)
    math(EXPR _dot "${_dot} + 1")
    string(SUBSTRING "${_host}" ${_dot} -1 _domain)
  else()
    set(_domain "${_host}")
  endif()
  set(FORUM_COOKIE_DOMAIN_EFFECTIVE "${_domain}")
else()
  set(FORUM_COOKIE_DOMAIN_EFFECTIVE "${FORUM_COOKIE_DOMAIN}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/forum_config.h.in
               ${CMAKE_BINARY_DIR}/generated/forum_config.h @ONLY)
