# The money of a career as the runner ships it, across three starts of one storage folder: the first
# run drives Wanasari -> Mojolangu for 125 s (past the fares taken at Batugading, before the next
# track) and leaves the route; the second starts with that money, continues the saved career from
# Batugading's arrival without the riders already paid for, and completes it; the third starts
# with the money the completed career ended with.
# Run as: cmake -DBUSGAME=<path> -DWORK=<scratch folder> -P PlayCareerPaidOnceTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(play name out)
  execute_process(COMMAND "${BUSGAME}" play --data-dir "${WORK}" --from Wanasari --to Mojolangu --seed 3 ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${name} run failed (${rc}):\n${text}\n${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The cash printed after the last payment of a run ("career: received ..., cash N", "career: paid ..., cash N",
# "career: cash N, confirming the table").
function(last_cash text out)
  string(REGEX MATCHALL "career: (received|paid)[^\n]*, cash -?[0-9]+|career: cash -?[0-9]+," lines "${text}")
  list(GET lines -1 line)
  string(REGEX MATCH "cash (-?[0-9]+)" found "${line}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(expect_started_with text cash what)
  string(FIND "${text}" "busgame: player cash ${cash}," at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the ${what} run should start with the cash ${cash}:\n${text}")
  endif()
endfunction()

play(first first --seconds 125)
string(REGEX MATCH "career: income popup at Batugading: ([0-9]+) passengers" paid "${first}")
if(NOT CMAKE_MATCH_1 GREATER 0)
  message(FATAL_ERROR "the first run should take the fares at Batugading:\n${first}")
endif()
string(FIND "${first}" "route: track 4/5" beyond)
if(NOT beyond EQUAL -1)
  message(FATAL_ERROR "the first run should stop on Batugading's track:\n${first}")
endif()
last_cash("${first}" left)

play(second second)
expect_started_with("${second}" "${left}" "second")
foreach(what "busgame: tap [Continue]" "career: at the start, 0 on board" "career: career complete")
  string(FIND "${second}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${what}\" in the continued run:\n${second}")
  endif()
endforeach()
if(second MATCHES "income popup at Batugading: [1-9]")
  message(FATAL_ERROR "Batugading's fares are paid again in the continued run:\n${second}")
endif()
last_cash("${second}" completed)
if(NOT completed GREATER left)
  message(FATAL_ERROR "the completed career should end with more than ${left}:\n${second}")
endif()

play(third third --seconds 1)
expect_started_with("${third}" "${completed}" "third")
