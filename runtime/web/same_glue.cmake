# Fails unless the SIMD build's glue (SIMD) is the plain build's (PLAIN) but for the wasm's name:
# the site ships one glue file for both wasm builds.
file(READ ${PLAIN} plain)
file(READ ${SIMD} simd)
string(REPLACE "talven-simd.wasm" "talven.wasm" simd "${simd}")
if(NOT plain STREQUAL simd)
    message(FATAL_ERROR "${SIMD} differs from ${PLAIN} beyond the wasm's name: the page cannot load both wasm builds with one glue file")
endif()
