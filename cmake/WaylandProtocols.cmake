# wayland_protocol(<target> <xml file>)
# Generates the client header and glue code of a Wayland protocol with wayland-scanner and adds
# them to <target>; the header is included as "<stem>-client-protocol.h".
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)

function(wayland_protocol target xml)
  get_filename_component(stem ${xml} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
  set(header ${dir}/${stem}-client-protocol.h)
  set(code ${dir}/${stem}-protocol.c)
  add_custom_command(
    OUTPUT ${header} ${code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
    DEPENDS ${xml}
    VERBATIM)
  target_sources(${target} PRIVATE ${header} ${code})
  # generated code, not ours to lint; public for the tests of the back end
  target_include_directories(${target} SYSTEM PUBLIC ${dir})
endfunction()
