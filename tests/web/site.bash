# SPDX-License-Identifier: MIT
# The built site for the browser tests, and node. Sourced after x11.bash (or
# after defining skip and fail) and after setting `build`. A site is missing
# only where web_build skipped for want of Emscripten: then so do these.
need_site() {
  site=$build/web
  if [ ! -f "$site/index.html" ]; then
    command -v em++ >/dev/null || skip "no em++, so no browser edition was built"
    fail "there is no $site/index.html though em++ is there: web_build failed"
  fi
  command -v node >/dev/null || fail "node is missing: scripts/install-deps web"
}
