# The secrets (the save file's key, IV and fingerprint salt, the ad app key, the store client
# token), checked when configuring, and the generated header that carries every build setting
# into the code.
#
# Included by CMakeLists.txt. It also runs on its own, for the test of the checks:
#   cmake -DSANDWELL_SAVE_KEY=... [-DSANDWELL_PACKAGED=ON] -DOUTPUT=FILE -P cmake/BuildSettings.cmake

# Development values: good for building and testing here, refused in a packaged build.
set(sandwell_dev_SANDWELL_SAVE_KEY "sandwell-save-key-change-me-0001")
set(sandwell_dev_SANDWELL_SAVE_IV "sandwell-iv-0001")
set(sandwell_dev_SANDWELL_SAVE_SALT "sandwell-salt")
set(sandwell_dev_SANDWELL_AD_APP_KEY "5a9d0e1c3b7f4a2e8c6d0b1f3a5e7c9d")
set(sandwell_dev_SANDWELL_STORE_CLIENT_TOKEN "sandwell-local-store-token-change-me-001")

set(SANDWELL_SAVE_KEY "${sandwell_dev_SANDWELL_SAVE_KEY}" CACHE STRING
    "Save-file AES key (32 printable ASCII characters)")
set(SANDWELL_SAVE_IV "${sandwell_dev_SANDWELL_SAVE_IV}" CACHE STRING
    "Save-file AES IV (16 printable ASCII characters)")
set(SANDWELL_SAVE_SALT "${sandwell_dev_SANDWELL_SAVE_SALT}" CACHE STRING
    "Salt of the save-file fingerprint (1 to 256 printable ASCII characters)")
set(SANDWELL_AD_APP_KEY "${sandwell_dev_SANDWELL_AD_APP_KEY}" CACHE STRING "Ad app key (32 hex digits)")
set(SANDWELL_STORE_CLIENT_TOKEN "${sandwell_dev_SANDWELL_STORE_CLIENT_TOKEN}" CACHE STRING
    "Store client token (40 characters)")

# The key and IV are used as bytes: AES-256 takes exactly 32 and 16 of them. Printable ASCII
# only, so that characters and bytes are the same count.
function(sandwell_check_secret name min max)
  set(value "${${name}}")
  string(LENGTH "${value}" length)
  if(length LESS ${min} OR length GREATER ${max})
    if(min EQUAL max)
      set(want "${min}")
    else()
      set(want "${min} to ${max}")
    endif()
    message(FATAL_ERROR "${name} must be ${want} characters long, not ${length}")
  endif()
  if(NOT value MATCHES "^[ -~]*$")
    message(FATAL_ERROR "${name} may hold printable ASCII characters only")
  endif()
  if(SANDWELL_PACKAGED AND value STREQUAL "${sandwell_dev_${name}}")
    message(FATAL_ERROR "${name} still has its development value: a packaged build needs its own")
  endif()
endfunction()

# Writes build_settings.h from its template. Every value becomes a C++ string literal with its
# backslashes, quotes and line breaks escaped, so that no setting can end the literal early or
# add code. The escaped values live in this function's scope only.
function(sandwell_write_build_settings template output)
  file(READ "${template}" text)
  string(REGEX MATCHALL "@SANDWELL_[A-Z0-9_]+@" refs "${text}")
  list(REMOVE_DUPLICATES refs)
  foreach(ref IN LISTS refs)
    string(REPLACE "@" "" name "${ref}")
    set(value "${${name}}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    set(${name} "${value}")
  endforeach()
  configure_file("${template}" "${output}" @ONLY)
endfunction()

sandwell_check_secret(SANDWELL_SAVE_KEY 32 32)
sandwell_check_secret(SANDWELL_SAVE_IV 16 16)
sandwell_check_secret(SANDWELL_SAVE_SALT 1 256)
sandwell_check_secret(SANDWELL_AD_APP_KEY 32 32)
sandwell_check_secret(SANDWELL_STORE_CLIENT_TOKEN 40 40)

if(CMAKE_SCRIPT_MODE_FILE AND OUTPUT)
  sandwell_write_build_settings("${CMAKE_CURRENT_LIST_DIR}/../src/build_settings.h.in" "${OUTPUT}")
endif()
