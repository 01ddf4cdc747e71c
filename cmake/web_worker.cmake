# Writes the service worker with its cache version: a hash over every file it caches, so any
# change of the build gives browsers a new worker and a fresh cache.
#   cmake -DTEMPLATE=web/sw.js -DOUTPUT=build/web/sw.js -DDIR=build/web -P cmake/web_worker.cmake
set(hashed "")
foreach(file index.html steelwave.js steelwave.wasm steelwave.data steelwave_sounds.js steelwave_sounds.wasm
        manifest.webmanifest icon-192.png
        icon-512.png icon-maskable-512.png apple-touch-icon.png)
  if(NOT EXISTS "${DIR}/${file}")
    message(FATAL_ERROR "web_worker: ${DIR}/${file} is missing")
  endif()
  file(SHA256 "${DIR}/${file}" digest)
  string(APPEND hashed "${digest}")
endforeach()
file(SHA256 "${TEMPLATE}" digest)
string(APPEND hashed "${digest}")
string(SHA256 version "${hashed}")
string(SUBSTRING "${version}" 0 16 STEELWAVE_CACHE_VERSION)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
