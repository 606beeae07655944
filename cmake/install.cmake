# What `cmake --install` puts down (and `make install`, and the Debian
# package, through it). The launcher finds the program and the shared files
# from its own place, so there are two fixed layouts under the prefix:
#   plain (default)  bin/akasztofa    lib/akasztofa/       share/akasztofa/
#   games            games/akasztofa  lib/games/akasztofa/ share/games/akasztofa/
# the second being Debian's place for games. The desktop entry, AppStream
# metadata, icons, manual page and message catalogues go to the usual shared
# places under share/ in both. Included from CMakeLists.txt after the program
# and the catalogues are defined.

set(AKASZTOFA_LAYOUT plain CACHE STRING "The installed layout: plain or games")
set_property(CACHE AKASZTOFA_LAYOUT PROPERTY STRINGS plain games)
if(AKASZTOFA_LAYOUT STREQUAL "games")
  set(AKASZTOFA_SUB games/)
  set(AKASZTOFA_INSTALL_BIN games)
elseif(AKASZTOFA_LAYOUT STREQUAL "plain")
  set(AKASZTOFA_SUB "")
  set(AKASZTOFA_INSTALL_BIN bin)
else()
  message(FATAL_ERROR "AKASZTOFA_LAYOUT is plain or games, not '${AKASZTOFA_LAYOUT}'")
endif()
set(AKASZTOFA_INSTALL_LIB lib/${AKASZTOFA_SUB}akasztofa)
set(AKASZTOFA_INSTALL_SHARE share/${AKASZTOFA_SUB}akasztofa)
set(AKASZTOFA_APP_ID io.github.akasztofa)

# Folders made 755, not 775 under a umask of 002 (the umask still masks them:
# `make install` runs this under 022).
if(NOT DEFINED CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS)
  set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

install(TARGETS akasztofa RUNTIME DESTINATION ${AKASZTOFA_INSTALL_LIB})
install(PROGRAMS install/akasztofa.sh DESTINATION ${AKASZTOFA_INSTALL_BIN} RENAME akasztofa)

# The pictures of an older version go first, so that none is left behind.
install(CODE "file(REMOVE_RECURSE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${AKASZTOFA_INSTALL_SHARE}/Data\")")
install(DIRECTORY game/Data/ DESTINATION ${AKASZTOFA_INSTALL_SHARE}/Data FILES_MATCHING PATTERN "*.bmp")
install(FILES game/szavak.txt game/top.top DESTINATION ${AKASZTOFA_INSTALL_SHARE})

install(FILES install/${AKASZTOFA_APP_ID}.desktop DESTINATION share/applications)
# Not every desktop session has PREFIX/games on its PATH: the games layout's
# entry names the launcher by its full path, under the prefix of the install.
if(AKASZTOFA_LAYOUT STREQUAL "games")
  install(CODE "
    set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/${AKASZTOFA_APP_ID}.desktop\")
    file(READ \"\${entry}\" text)
    string(REGEX REPLACE \"(^|\\n)Exec=akasztofa\" \"\\\\1Exec=\${CMAKE_INSTALL_PREFIX}/games/akasztofa\" text \"\${text}\")
    file(WRITE \"\${entry}\" \"\${text}\")")
endif()

install(FILES ${CMAKE_BINARY_DIR}/${AKASZTOFA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES install/akasztofa.6 DESTINATION share/man/man6)
foreach(size 16 32 48 64 128 256)
  install(FILES install/icons/akasztofa-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME akasztofa.png)
endforeach()
foreach(lang IN LISTS AKASZTOFA_LINGUAS)
  install(FILES ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/akasztofa.mo
    DESTINATION share/locale/${lang}/LC_MESSAGES)
endforeach()
