# Third-party libraries, all from Debian's packages (see README).

find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# ICU breaks UI text into lines (also headless).
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
# Ogg Vorbis: the platform reads a music file's length with vorbisfile; the sound generator encodes with
# vorbisenc and measures loudness with libebur128.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbisfile vorbis ogg)
pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
# FFmpeg reads and decodes video clips (also headless, where only their headers are read).
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)

if(TAKO_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TAKO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The GL renderer and the desktop front end are optional at configure time so that the platform
# and the game build and test on machines without SDL.
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY IMPORTED_TARGET epoxy)
pkg_check_modules(FREETYPE IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG IMPORTED_TARGET fontconfig)
pkg_check_modules(HARFBUZZ IMPORTED_TARGET harfbuzz)
