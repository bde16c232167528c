# The tools' own FFmpeg: static libraries built by build.sh once per machine
# into a cache outside the clone (again only when options.txt, the machine's
# FFmpeg version, the compiler or its flags change: key.sh), shared by every
# clone and build folder. Debian's shared FFmpeg loads some 130 libraries; a
# report then spends most of its time in the dynamic loader.
#
# It is built while configuring, so that a build that cannot be made (the
# first one needs the network for Debian's source package) falls back to the
# machine's shared FFmpeg: the tools then behave the same and only start
# slower. LUMAREST_TOOLS_FFMPEG=SYSTEM chooses the shared one outright.
# Defines the target lumarest_ffmpeg.
set(LUMAREST_TOOLS_FFMPEG STATIC CACHE STRING
  "FFmpeg the console tools link: STATIC (built from Debian's source) or SYSTEM (shared)")
set_property(CACHE LUMAREST_TOOLS_FFMPEG PROPERTY STRINGS STATIC SYSTEM)

set(_ff_options ${CMAKE_CURRENT_LIST_DIR}/options.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/build.sh ${CMAKE_CURRENT_LIST_DIR}/key.sh ${_ff_options})

add_library(lumarest_ffmpeg INTERFACE)
set(_ff_static OFF)
if(LUMAREST_TOOLS_FFMPEG STREQUAL "STATIC")
  # The compiler cache serves FFmpeg's compile too: a new key that changes
  # little builds fast. It does not change the bytes, so it is not in the key.
  message(STATUS "FFmpeg for the tools (the first time on a machine takes a few minutes)")
  execute_process(
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/build.sh ${_ff_options} ${CMAKE_C_COMPILER}
      "${CMAKE_C_FLAGS}" "${LUMAREST_CCACHE_PROGRAM}"
    RESULT_VARIABLE _ff_result
    OUTPUT_VARIABLE _ff_install
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_VARIABLE _ff_error)
  if(_ff_result EQUAL 0)
    set(_ff_static ON)
    message(STATUS "FFmpeg for the tools: ${_ff_install}")
    # A cleared cache entry is built again by the next build.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_ff_install}/stamp)
  else()
    message(WARNING "${_ff_error}\nThe console tools link the machine's shared FFmpeg instead: "
      "they work the same but start slower. Configuring again retries.")
  endif()
elseif(NOT LUMAREST_TOOLS_FFMPEG STREQUAL "SYSTEM")
  message(FATAL_ERROR "LUMAREST_TOOLS_FFMPEG is STATIC or SYSTEM, not ${LUMAREST_TOOLS_FFMPEG}")
endif()

if(_ff_static)
  find_library(LUMAREST_MP3LAME_STATIC NAMES libmp3lame.a REQUIRED)
  find_package(Threads REQUIRED)
  set(_ff_archives)
  # In dependency order: a static library comes before the ones it uses.
  foreach(_l avformat avcodec swresample avutil)
    list(APPEND _ff_archives ${_ff_install}/lib/lib${_l}.a)
  endforeach()
  target_include_directories(lumarest_ffmpeg SYSTEM INTERFACE ${_ff_install}/include)
  target_link_libraries(lumarest_ffmpeg INTERFACE ${_ff_archives}
    ${LUMAREST_MP3LAME_STATIC} ZLIB::ZLIB Threads::Threads m)
else()
  target_link_libraries(lumarest_ffmpeg INTERFACE PkgConfig::FFMPEG)
endif()
