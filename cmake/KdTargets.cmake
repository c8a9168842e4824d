# How the project's targets are made.
#
# Every folder under src/ is one static library. A library's headers are
# reachable as "<folder>/<header>.h" only by the library itself and by what
# links it: each library gets an include root of its own in the build tree
# holding a single link to its folder, so an include that skips a declared
# dependency does not compile.

# Warnings and sanitizers of our own targets (never of Qt's or the system's).
add_library(kd_options INTERFACE)
target_compile_options(kd_options INTERFACE -Wall -Wextra)
# The development build also catches shadowed names, hidden and unmarked
# overrides, and polymorphic classes without a virtual destructor, and lets no
# warning pass.
if(KD_STRICT_WARNINGS)
  target_compile_options(kd_options INTERFACE
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override -Werror)
endif()
if(KD_SANITIZE)
  target_compile_options(kd_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kd_options INTERFACE -fsanitize=address,undefined)
endif()

set(KD_GUI_ONLY_DEPS Qt6::Widgets Qt6::PrintSupport Qt6::Svg Qt6::SvgWidgets QCustomPlot QCustomPlotQt6)

# kd_add_library(<target> [GUI] SOURCES <files>... DEPS <targets>...)
# GUI marks a window library: only those may link Qt Widgets and the chart library.
function(kd_add_library target)
  cmake_parse_arguments(L "GUI" "" "SOURCES;DEPS" ${ARGN})
  if(NOT L_GUI)
    foreach(dep IN LISTS L_DEPS)
      if(dep IN_LIST KD_GUI_ONLY_DEPS OR dep MATCHES "^kd_gui_")
        message(FATAL_ERROR "${target} is a logic library and may not link ${dep}")
      endif()
    endforeach()
  endif()
  add_library(${target} STATIC ${L_SOURCES})
  file(RELATIVE_PATH area ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${area} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${area})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${area} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${L_DEPS} PRIVATE kd_options)
endfunction()

# kd_add_executable(<target> SOURCES <files>... DEPS <targets>...)
function(kd_add_executable target)
  cmake_parse_arguments(E "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${E_SOURCES})
  target_link_libraries(${target} PRIVATE ${E_DEPS} kd_options)
endfunction()
