# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE). Every time stamp in the package is
# SOURCE_DATE_EPOCH: the time of the last commit, or of the changelog's newest entry outside a
# git checkout, so that two packages of one source are byte for byte the same. A
# SOURCE_DATE_EPOCH the caller sets wins, as the reproducible-builds convention has it.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  return()
endif()
set(velmora_epoch "")
find_program(VELMORA_GIT git)
if(VELMORA_GIT)
  execute_process(COMMAND ${VELMORA_GIT} -C "${CPACK_VELMORA_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE velmora_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(velmora_epoch "")
  endif()
endif()
if(velmora_epoch STREQUAL "")
  execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_VELMORA_SOURCE_DIR}/dist/changelog" -S Timestamp
                  OUTPUT_VARIABLE velmora_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT velmora_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "no time for SOURCE_DATE_EPOCH: '${velmora_epoch}'")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${velmora_epoch})
