# Writes SITE/sw.js from TEMPLATE: the list of FILES (comma-separated) to cache and a version made of their hashes,
# so every build with a changed file gets a cache of its own.
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(list "")
foreach(file IN LISTS FILES)
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND hashes "${hash}")
    string(APPEND list "  './${file}',\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 TALVEN_VERSION)
set(TALVEN_FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
