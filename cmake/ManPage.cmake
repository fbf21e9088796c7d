# kursy_man_page(NAME SECTION): NAME.SECTION.in, with the project's version filled in, compressed
# as Debian ships manual pages and installed with the program. Sets NAME_MAN_SOURCE in the
# caller's scope to the uncompressed page, for checks that format it.
find_program(KURSY_GZIP gzip REQUIRED)
function(kursy_man_page name section)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.${section})
  configure_file(${name}.${section}.in ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${KURSY_GZIP} -9 -n -c ${page} > ${page}.gz
    DEPENDS ${page}
    VERBATIM)
  add_custom_target(${name}-man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  set(${name}_MAN_SOURCE ${page} PARENT_SCOPE)
endfunction()
