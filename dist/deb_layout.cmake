# Run by cpack on the staged package before it is packed: Debian keeps the
# binaries of games in /usr/games, so the game moves there, and /usr/bin
# keeps a link to it for shells whose PATH has no /usr/games (root's).
set(stage ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
if(NOT EXISTS ${stage}/usr/bin/quendrik)
  message(FATAL_ERROR "deb_layout: no usr/bin/quendrik in ${stage}")
endif()
file(MAKE_DIRECTORY ${stage}/usr/games)
file(RENAME ${stage}/usr/bin/quendrik ${stage}/usr/games/quendrik)
file(CREATE_LINK ../games/quendrik ${stage}/usr/bin/quendrik SYMBOLIC)
file(MAKE_DIRECTORY ${stage}/usr/share/lintian/overrides)
file(WRITE ${stage}/usr/share/lintian/overrides/quendrik
     "# /usr/bin/quendrik is a link to /usr/games/quendrik, for root's PATH.\n"
     "quendrik: package-section-games-but-has-usr-bin\n")
