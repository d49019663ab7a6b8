# Where each part of the install goes, relative to the prefix, so that `cmake --install build
# --prefix DIR` works for any DIR and the programs find the rest from their own place. Included
# before the programs' folders: the launcher and the editor find the shipped base by these paths.
set(BRIVLO_INSTALL_GAMES_BINDIR games CACHE STRING
  "Where the programs on the PATH go, relative to the prefix (bin where games/ is not on the PATH)")
set(BRIVLO_INSTALL_TOOLS_BINDIR ${CMAKE_INSTALL_BINDIR})
set(BRIVLO_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBEXECDIR}/brivlo)
set(BRIVLO_INSTALL_BASEDIR ${CMAKE_INSTALL_DATADIR}/brivlo/base)
foreach(dir CMAKE_INSTALL_BINDIR CMAKE_INSTALL_LIBEXECDIR CMAKE_INSTALL_DATADIR
    CMAKE_INSTALL_MANDIR BRIVLO_INSTALL_GAMES_BINDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix, so that the install can be "
      "moved: ${${dir}}")
  endif()
endforeach()
# From the launcher to the game and to the shipped base; from the tools to the shipped base and
# to the game's programs (brivlo-base's measuring module lies there).
file(RELATIVE_PATH BRIVLO_BIN_TO_GAME /p/${BRIVLO_INSTALL_GAMES_BINDIR} /p/${BRIVLO_INSTALL_GAMEDIR})
file(RELATIVE_PATH BRIVLO_BIN_TO_BASE /p/${BRIVLO_INSTALL_GAMES_BINDIR} /p/${BRIVLO_INSTALL_BASEDIR})
file(RELATIVE_PATH BRIVLO_TOOLS_BIN_TO_BASE /p/${BRIVLO_INSTALL_TOOLS_BINDIR}
  /p/${BRIVLO_INSTALL_BASEDIR})
file(RELATIVE_PATH BRIVLO_TOOLS_BIN_TO_GAME /p/${BRIVLO_INSTALL_TOOLS_BINDIR}
  /p/${BRIVLO_INSTALL_GAMEDIR})
