#!/usr/bin/env bash
# The secrets (save key, IV and salt, ad key, store token) are checked when configuring; a packaged build refuses the
# development values; every setting reaches the generated header as the text it was given.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_tmp
key=0123456789abcdef0123456789abcdef
iv=0123456789abcdef
settings() {  # settings ARGS...: configures the settings alone, as CMakeLists.txt does
    cmake -DOUTPUT="$tmp/build_settings.h" "$@" -P cmake/BuildSettings.cmake > "$tmp/out" 2>&1
}
refused() {  # refused TEXT ARGS...
    local text=$1; shift
    if settings "$@" || ! grep -qF -- "$text" "$tmp/out"; then
        echo "accepted, or without '$text': $* $(cat "$tmp/out")"; exit 1
    fi
}
settings
refused "SANDWELL_SAVE_KEY must be 32 characters long, not 31" -DSANDWELL_SAVE_KEY="${key:1}"
refused "SANDWELL_SAVE_IV must be 16 characters long, not 17" -DSANDWELL_SAVE_IV="${iv}x"
refused "SANDWELL_SAVE_SALT must be 1 to 256 characters long, not 0" -DSANDWELL_SAVE_SALT=
refused "SANDWELL_SAVE_KEY may hold printable ASCII characters only" \
    -DSANDWELL_SAVE_KEY="$(printf '0123456789abcdef0123456789abcd\xc3\xa9')"
refused "SANDWELL_SAVE_IV may hold printable ASCII characters only" -DSANDWELL_SAVE_IV="$(printf '01234567\t9abcdef')"
refused "SANDWELL_SAVE_KEY still has its development value" -DSANDWELL_PACKAGED=ON
refused "SANDWELL_SAVE_SALT still has its development value" -DSANDWELL_PACKAGED=ON \
    -DSANDWELL_SAVE_KEY=$key -DSANDWELL_SAVE_IV=$iv
own=(-DSANDWELL_SAVE_KEY=$key -DSANDWELL_SAVE_IV=$iv -DSANDWELL_SAVE_SALT=pepper)
refused "SANDWELL_AD_APP_KEY still has its development value" -DSANDWELL_PACKAGED=ON "${own[@]}"
own+=(-DSANDWELL_AD_APP_KEY=$key)
refused "SANDWELL_STORE_CLIENT_TOKEN still has its development value" -DSANDWELL_PACKAGED=ON "${own[@]}"
refused "SANDWELL_STORE_CLIENT_TOKEN must be 40 characters long, not 3" -DSANDWELL_STORE_CLIENT_TOKEN=abc
settings -DSANDWELL_PACKAGED=ON "${own[@]}" -DSANDWELL_STORE_CLIENT_TOKEN=${key}01234567

# Quotes and backslashes stay text: the header compiles and holds the values as given
# (bracket arguments, which keep every character).
salt='pe"p\per'
page='x"; int broken = 1; const char* y = "'
cat > "$tmp/values.cmake" <<CMAKE
cmake_minimum_required(VERSION 3.25)
set(SANDWELL_SAVE_KEY [==[0123456789abcdef0123456789abc"\\d]==])
set(SANDWELL_SAVE_SALT [==[$salt]==])
set(SANDWELL_STORE_PAGE [==[$page]==])
set(OUTPUT "$tmp/build_settings.h")
include("$PWD/cmake/BuildSettings.cmake")
CMAKE
cmake -P "$tmp/values.cmake"
cat > "$tmp/check.cpp" <<'CPP'
#include <cstdio>
#include "build_settings.h"
int main() { std::printf("%s|%s|%s", build_settings::kSaveKey, build_settings::kSaveSalt, build_settings::kStorePage); }
CPP
c++ -std=c++20 -I"$tmp" "$tmp/check.cpp" -o "$tmp/check"
[ "$("$tmp/check")" = "0123456789abcdef0123456789abc\"\\d|$salt|$page" ] || { echo "header: $("$tmp/check")"; exit 1; }
echo "build settings ok"
