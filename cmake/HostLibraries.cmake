# The terminal library (ncursesw) and the archive library (libarchive) are
# not linked into the program: the run that first draws a screen or opens an
# archive loads them (src/platform/shared_library.h), so that the runs that
# do neither (FileList, Check, --version) start without loading them and the
# dozen libraries they need in turn.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
# Archives read in the program: ZIP, LZH, RAR, 7z and CAB without an external archiver.
pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET libarchive)

# Their shared-object names as the linker records them in a program linked
# to them the ordinary way: tools/library_probe.cpp, which names every entry
# point the program looks up.
set(BW_LIBRARY_PROBE ${CMAKE_BINARY_DIR}/bw-library-probe)
try_compile(BW_LIBRARY_PROBE_BUILT ${CMAKE_BINARY_DIR}/library-probe
  SOURCES ${CMAKE_SOURCE_DIR}/tools/library_probe.cpp
  CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${CMAKE_SOURCE_DIR}/src"
  LINK_OPTIONS -Wl,--as-needed
  LINK_LIBRARIES PkgConfig::NCURSESW PkgConfig::LIBARCHIVE
  CXX_STANDARD 20
  COPY_FILE ${BW_LIBRARY_PROBE}
  OUTPUT_VARIABLE BW_LIBRARY_PROBE_LOG)
if(NOT BW_LIBRARY_PROBE_BUILT)
  message(FATAL_ERROR "A program linked to ncursesw and libarchive could not be built:\n${BW_LIBRARY_PROBE_LOG}")
endif()
execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${BW_LIBRARY_PROBE} OUTPUT_VARIABLE BW_LIBRARY_PROBE_HEADERS
  RESULT_VARIABLE BW_LIBRARY_PROBE_DUMPED)
string(REGEX MATCH "NEEDED +(libncursesw[^ \n]*)" BW_FOUND "${BW_LIBRARY_PROBE_HEADERS}")
set(BW_CURSES_SONAME ${CMAKE_MATCH_1})
string(REGEX MATCH "NEEDED +(libarchive[^ \n]*)" BW_FOUND "${BW_LIBRARY_PROBE_HEADERS}")
set(BW_ARCHIVE_SONAME ${CMAKE_MATCH_1})
if(NOT BW_CURSES_SONAME OR NOT BW_ARCHIVE_SONAME)
  message(FATAL_ERROR "The shared-object names of ncursesw and libarchive could not be read from "
    "${BW_LIBRARY_PROBE} (${CMAKE_OBJDUMP} -p):\n${BW_LIBRARY_PROBE_HEADERS}")
endif()
message(STATUS "Loaded at run time: ${BW_CURSES_SONAME}, ${BW_ARCHIVE_SONAME}")

function(bw_use_host_libraries target)
  # Their headers only; each library is opened by its name.
  target_compile_options(${target} PRIVATE
    $<TARGET_PROPERTY:PkgConfig::NCURSESW,INTERFACE_COMPILE_OPTIONS>
    $<TARGET_PROPERTY:PkgConfig::LIBARCHIVE,INTERFACE_COMPILE_OPTIONS>)
  target_include_directories(${target} SYSTEM PRIVATE
    $<TARGET_PROPERTY:PkgConfig::NCURSESW,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:PkgConfig::LIBARCHIVE,INTERFACE_INCLUDE_DIRECTORIES>)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/curses_library.cpp PROPERTIES
    COMPILE_DEFINITIONS "BW_CURSES_SONAME=\"${BW_CURSES_SONAME}\"")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/archive_library.cpp PROPERTIES
    COMPILE_DEFINITIONS "BW_ARCHIVE_SONAME=\"${BW_ARCHIVE_SONAME}\"")
  target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
endfunction()

# The package depends on what the probe links (dpkg-shlibdeps on it, at
# packaging time), beside what dpkg-shlibdeps finds for the program itself.
configure_file(${CMAKE_SOURCE_DIR}/cmake/PackageDependencies.cmake.in
  ${CMAKE_BINARY_DIR}/PackageDependencies.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/PackageDependencies.cmake)
