# cmake -DSTAGE_DIR=<dir> -DDEFAULT_SETTINGS=<file> -P StageSettings.cmake
# Creates <dir>/Replays and copies the default settings to <dir>/Tarnvik.ini
# only when that file does not exist: a player's settings are never replaced.
file(MAKE_DIRECTORY ${STAGE_DIR}/Replays)
if(NOT EXISTS ${STAGE_DIR}/Tarnvik.ini)
  file(COPY_FILE ${DEFAULT_SETTINGS} ${STAGE_DIR}/Tarnvik.ini)
endif()
