# The tools' own FFmpeg: static libraries built once in the build tree by
# build.sh (again only when options.txt, the machine's FFmpeg version or the
# compiler change). Debian's shared FFmpeg loads some 130 libraries; a
# report then spends most of its time in the dynamic loader.
# Defines the target lumarest_ffmpeg.
set(_ff_dir ${CMAKE_BINARY_DIR}/ffmpeg)
set(_ff_install ${_ff_dir}/install)
set(_ff_options ${CMAKE_CURRENT_LIST_DIR}/options.txt)
set(_ff_libs avformat avcodec swresample avutil)
set(_ff_archives)
foreach(_l ${_ff_libs})
  list(APPEND _ff_archives ${_ff_install}/lib/lib${_l}.a)
endforeach()

# The compiler cache serves FFmpeg's compile too, across build trees.
set(_ff_launcher "")
if(CMAKE_C_COMPILER_LAUNCHER)
  list(JOIN CMAKE_C_COMPILER_LAUNCHER " " _ff_launcher)
endif()

# The stamp is touched on every run; build.sh itself decides whether there
# is anything to do, so the libraries keep their time when nothing changed.
add_custom_command(OUTPUT ${_ff_dir}/build.stamp
  BYPRODUCTS ${_ff_archives}
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/build.sh ${_ff_dir} ${_ff_options} ${CMAKE_C_COMPILER} "${_ff_launcher}"
  COMMAND ${CMAKE_COMMAND} -E touch ${_ff_dir}/build.stamp
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build.sh ${_ff_options}
  COMMENT "Building FFmpeg for the tools (the first time takes a few minutes)"
  VERBATIM)
add_custom_target(lumarest_ffmpeg_build DEPENDS ${_ff_dir}/build.stamp)

# Imported targets need their include folder to exist before the first build.
file(MAKE_DIRECTORY ${_ff_install}/include)
find_library(LUMAREST_MP3LAME_STATIC NAMES libmp3lame.a REQUIRED)
find_package(Threads REQUIRED)

add_library(lumarest_ffmpeg INTERFACE)
add_dependencies(lumarest_ffmpeg lumarest_ffmpeg_build)
target_include_directories(lumarest_ffmpeg SYSTEM INTERFACE ${_ff_install}/include)
# In dependency order: a static library comes before the ones it uses.
target_link_libraries(lumarest_ffmpeg INTERFACE ${_ff_archives}
  ${LUMAREST_MP3LAME_STATIC} ZLIB::ZLIB Threads::Threads m)
