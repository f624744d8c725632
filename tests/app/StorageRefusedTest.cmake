# Storage the runner cannot use: each run must end with status 1, say why in words a player can act on,
# and store nothing anywhere, the default folder included (HOME and XDG_DATA_HOME point into WORK).
# Run as: cmake -DBUSGAME=<path> -DWORK=<scratch folder> -P StorageRefusedTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home")
set(ENV{HOME} "${WORK}/home")
set(ENV{XDG_DATA_HOME} "${WORK}/xdg")
file(WRITE "${WORK}/a-file" "a file where the folder should be")
file(MAKE_DIRECTORY "${WORK}/garbage")
file(WRITE "${WORK}/garbage/settings.db" "these bytes are no SQLite database, just text long enough to be read as a header\n")
file(MAKE_DIRECTORY "${WORK}/folder-db/settings.db")

# Checks the run that ended with `rc` and printed `out`: status 1, a message matching `expected`.
function(check_refused what rc out err expected)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "busgame ${what} should end with status 1, not ${rc}:\n${out}\n${err}")
  endif()
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "busgame ${what} should say \"${expected}\":\n${out}\n${err}")
  endif()
  if(out MATCHES "another process")
    message(FATAL_ERROR "busgame ${what} blames another process:\n${out}")
  endif()
endfunction()

# An empty folder name, for each command that takes one (an empty argument survives only quoted).
set(empty "busgame: error: --data-dir expects a folder, got an empty text")
execute_process(COMMAND "${BUSGAME}" play --data-dir "" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
check_refused("play --data-dir ''" "${rc}" "${out}" "${err}" "${empty}")
execute_process(COMMAND "${BUSGAME}" settings --data-dir "" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
check_refused("settings --data-dir ''" "${rc}" "${out}" "${err}" "${empty}")
execute_process(COMMAND "${BUSGAME}" garage cart:checkout --data-dir "" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
check_refused("garage --data-dir ''" "${rc}" "${out}" "${err}" "${empty}")

# Folders and files that cannot hold the stored settings: a folder name, then what the message must say.
set(cases
  "a-file"       "cannot open the stored settings in [^\n]*a-file: it is not a folder. stopping"
  "a-file/inner" "cannot open the stored settings in [^\n]*a-file/inner: the folder cannot be made \\([^)]+\\). stopping"
  "garbage"      "cannot open the stored settings in [^\n]*garbage: [^\n]*settings.db is not a database. stopping"
  "folder-db"    "cannot open the stored settings in [^\n]*folder-db: [^\n]*settings.db is a folder, not a file. stopping")
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  list(GET cases ${i} folder)
  math(EXPR j "${i} + 1")
  list(GET cases ${j} expected)
  execute_process(COMMAND "${BUSGAME}" play --data-dir "${WORK}/${folder}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  check_refused("play --data-dir ${folder}" "${rc}" "${out}" "${err}" "${expected}")
endforeach()
if(EXISTS "${WORK}/xdg" OR EXISTS "${WORK}/home/.local")
  message(FATAL_ERROR "a refused run stored something in the default folder")
endif()
file(READ "${WORK}/garbage/settings.db" garbage)
if(NOT garbage MATCHES "^these bytes are no SQLite database")
  message(FATAL_ERROR "the file that is no database was written over")
endif()
