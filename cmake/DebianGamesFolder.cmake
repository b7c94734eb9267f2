# Run by cpack after it has installed the game into its staging folder: moves
# the executable from usr/bin to usr/games, where Debian keeps games.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(program ${root}/bin/tarnvik)
if(NOT EXISTS ${program})
  message(FATAL_ERROR "No program ${program}")
endif()
file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${program} ${root}/games/tarnvik)
# The game installs no other program: the folder is left empty.
file(REMOVE_RECURSE ${root}/bin)
