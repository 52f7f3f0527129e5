# Third-party libraries, all from the Debian packages of tools/setup/packages.txt.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED) # Threads::Threads
find_package(Boost REQUIRED)   # Boost::headers

# Each becomes the target PkgConfig::<name>.
foreach(name freetype2 libcrypto libjpeg libpng lzo2 ogg openal sdl2 theora theoradec theoraenc vorbis vorbisenc vorbisfile vpx zlib)
    pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${name})
endforeach()

# libwebm has no pkg-config file.
find_library(WEBM_LIBRARY webm REQUIRED)

# Debian's pkg-config file for libsquish names a folder that does not exist.
find_library(SQUISH_LIBRARY squish REQUIRED)

if(NF_BUILD_TESTS OR NF_BUILD_FUZZERS)
    find_package(GTest REQUIRED CONFIG) # GTest::gmock
    include(GoogleTest)
endif()
if(NF_BUILD_BENCHMARKS)
    find_package(benchmark REQUIRED)
    pkg_check_modules(pugixml REQUIRED IMPORTED_TARGET pugixml)
endif()
