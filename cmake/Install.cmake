# What `cmake --install` puts where, by the GNU directory conventions (CMAKE_INSTALL_PREFIX and
# the CMAKE_INSTALL_*DIR variables): the two programs, the desktop entry with its icons, the man
# pages, the AppStream metadata and the documentation (the README and the notes it links) with the
# licence. The sample target `nebbo`
# stays in the build tree: it is a demonstration, not NEBBO.
set(CMAKE_INSTALL_DOCDIR "share/doc/riveroduzu" CACHE PATH "Documentation (DATAROOTDIR/doc/riveroduzu)")
include(GNUInstallDirs)

install(TARGETS riveroduzu nebbo-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The screen-reader module, which the shell finds from its own folder: ../LIBDIR/riveroduzu.
set(RIVERODUZU_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/riveroduzu)
install(TARGETS riveroduzu-atk riveroduzu-wayland LIBRARY DESTINATION ${RIVERODUZU_MODULE_DIR})
set_source_files_properties(${PROJECT_SOURCE_DIR}/platform/kernel/shared_module.cpp
  DIRECTORY ${PROJECT_SOURCE_DIR}/platform
  PROPERTIES COMPILE_DEFINITIONS RIVERODUZU_MODULE_DIR="${RIVERODUZU_MODULE_DIR}")

install(FILES ${PROJECT_SOURCE_DIR}/resources/riveroduzu.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/riveroduzu-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME riveroduzu.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/riveroduzu.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Man pages go in compressed, as man reads them and Debian's policy asks (gzip -9n: the same
# bytes on every build).
find_program(GZIP gzip REQUIRED)
set(man_pages)
foreach(page riveroduzu.1 nebbo-report.1)
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${GZIP} -9n -c ${PROJECT_SOURCE_DIR}/docs/man/${page} > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page}
    VERBATIM)
  list(APPEND man_pages ${compressed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES
  ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The notes the README links, in the same relative place, so that its links work where it is read.
file(GLOB doc_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${doc_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
file(GLOB doc_images CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/images/*.png)
install(FILES ${doc_images} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs/images)
