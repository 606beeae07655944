# What `cmake --install` puts down (and `make install`, and the Debian
# package, through it). The launcher finds the program and the shared files
# from its own place, so there are two fixed layouts under the prefix:
#   plain (default)  bin/akasztofa    lib/akasztofa/       share/akasztofa/
#   games            games/akasztofa  lib/games/akasztofa/ share/games/akasztofa/
# the second being Debian's place for games. The desktop entry, AppStream
# metadata, icons, manual page and message catalogues go to the usual shared
# places under share/ in both. Included from CMakeLists.txt after the program
# and the catalogues are defined.
#
# A plain `cmake --install` puts down the layout AKASZTOFA_LAYOUT names; each
# layout is also a component of its own, left out of that plain install, so
# that one build installs either with `--component plain|games` (what
# `make install LAYOUT=...` runs) and is never configured again for it.

set(AKASZTOFA_LAYOUT plain CACHE STRING "The layout a plain cmake --install puts down: plain or games")
set_property(CACHE AKASZTOFA_LAYOUT PROPERTY STRINGS plain games)
if(NOT AKASZTOFA_LAYOUT MATCHES "^(plain|games)$")
  message(FATAL_ERROR "AKASZTOFA_LAYOUT is plain or games, not '${AKASZTOFA_LAYOUT}'")
endif()
set(AKASZTOFA_APP_ID io.github.akasztofa)

# Folders made 755, not 775 under a umask of 002 (the umask still masks them:
# `make install` runs this under 022).
if(NOT DEFINED CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS)
  set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

# The rules of one layout (plain or games); the further arguments (a
# COMPONENT and EXCLUDE_FROM_ALL) go to every rule.
function(akasztofa_install layout)
  if(layout STREQUAL "games")
    set(sub games/)
    set(bin games)
  else()
    set(sub "")
    set(bin bin)
  endif()
  set(lib lib/${sub}akasztofa)
  set(share share/${sub}akasztofa)

  install(TARGETS akasztofa RUNTIME DESTINATION ${lib} ${ARGN})
  install(PROGRAMS install/akasztofa.sh DESTINATION ${bin} RENAME akasztofa ${ARGN})

  # The pictures of an older version go first, so that none is left behind.
  install(CODE "file(REMOVE_RECURSE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${share}/Data\")" ${ARGN})
  install(DIRECTORY game/Data/ DESTINATION ${share}/Data ${ARGN} FILES_MATCHING PATTERN "*.bmp")
  install(FILES game/szavak.txt game/top.top DESTINATION ${share} ${ARGN})

  install(FILES install/${AKASZTOFA_APP_ID}.desktop DESTINATION share/applications ${ARGN})
  # Not every desktop session has PREFIX/games on its PATH: the games layout's
  # entry names the launcher by its full path, under the prefix of the install.
  if(layout STREQUAL "games")
    install(CODE "
      set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${AKASZTOFA_APP_ID}.desktop\")
      file(READ \"\${entry}\" text)
      string(REGEX REPLACE \"(^|\\n)Exec=akasztofa\" \"\\\\1Exec=\${CMAKE_INSTALL_PREFIX}/games/akasztofa\" text \"\${text}\")
      file(WRITE \"\${entry}\" \"\${text}\")" ${ARGN})
  endif()

  install(FILES ${CMAKE_BINARY_DIR}/${AKASZTOFA_APP_ID}.metainfo.xml DESTINATION share/metainfo ${ARGN})
  install(FILES install/akasztofa.6 DESTINATION share/man/man6 ${ARGN})
  foreach(size 16 32 48 64 128 256)
    install(FILES install/icons/akasztofa-${size}.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME akasztofa.png ${ARGN})
  endforeach()
  foreach(lang IN LISTS AKASZTOFA_LINGUAS)
    install(FILES ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/akasztofa.mo
      DESTINATION share/locale/${lang}/LC_MESSAGES ${ARGN})
  endforeach()
endfunction()

akasztofa_install(${AKASZTOFA_LAYOUT})
foreach(layout plain games)
  akasztofa_install(${layout} COMPONENT ${layout} EXCLUDE_FROM_ALL)
endforeach()
