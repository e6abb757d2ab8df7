# Writes SITE/sw.js from TEMPLATE: the FILES (comma-separated) it may cache, each with its SHA-256, and
# a cache name made of the release's VERSION and a hash of every file, so every build with a changed
# file gets a cache of its own.
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(list "")
foreach(file IN LISTS FILES)
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND hashes "${hash}")
    string(APPEND list "  './${file}': '${hash}',\n")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 build)
set(TALVEN_CACHE "talven-${VERSION}-${build}")
set(TALVEN_FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
