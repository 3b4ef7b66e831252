# `cpack -G DEB` in a build tree: a Debian package of what cmake/Install.cmake installs, under
# /usr, with its library dependencies worked out by dpkg-shlibdeps and a copyright file that
# holds the project's licence and every notice of THIRD-PARTY-NOTICES.
set(CPACK_PACKAGE_NAME riveroduzu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The RiverOduzu developers")
set(CPACK_PACKAGE_CONTACT "The RiverOduzu developers <riveroduzu@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small window that starts NEBBO with a command you type or pick")
set(CPACK_PACKAGE_DESCRIPTION
  "Nebbo Shell is a small companion window in the classic desktop's look that starts the\n"
  "program NEBBO with a command you type, pick from the recent ones, or choose in an open-file\n"
  "dialog, and edits NEBBO's options in the settings file the two share. nebbo-report tells it,\n"
  "from a script, how a start went.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text libraries the program loads with dlopen on the first text beyond its built-in face,
# which dpkg-shlibdeps cannot see; what it finds is added to these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfreetype6, libfontconfig1, libfribidi0, libharfbuzz0b")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# Debian's copyright file, remade whenever the licence or the notices change: the notices as the
# header's comment, then the licence.
set(copyright_sources ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${copyright_sources})

# A text as the continuation lines of a field: each line indented, an empty line written " .".
function(debian_field_text path out)
  file(READ ${path} text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  string(REGEX REPLACE "\n [ ]*(\n|$)" "\n .\\1" text "${text}")
  string(REGEX REPLACE "\n [ ]*(\n|$)" "\n .\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
debian_field_text(${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES notices)
debian_field_text(${PROJECT_SOURCE_DIR}/LICENSE licence)
set(copyright_file ${PROJECT_BINARY_DIR}/debian/copyright)
file(WRITE ${copyright_file}
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: RiverOduzu\n"
  "Comment:\n${notices}\n"
  "\n"
  "Files: *\n"
  "Copyright: 2026 The RiverOduzu developers\n"
  "License: MIT\n"
  "\n"
  "License: MIT\n${licence}\n")
install(FILES ${copyright_file} DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
