# A career cut short and continued, as the runner ships it: the first run drives Cendana -> Wanasari
# for 70 s (the bus has taken passengers on at the source's station and others wait by the road on
# the next track) and leaves the route; the second continues the saved career to the destination.
# The career is written at each track switch and arrival, so the second run must start with exactly
# the riders and the waiting people of the saved career the first one printed, and play the career
# to its end: people get off and pay at each city and the career table is confirmed.
# Run as: cmake -DBUSGAME=<path> -DWORK=<scratch folder> -P PlayCareerContinuedTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${BUSGAME}" play --data-dir "${WORK}" --from Cendana --to Wanasari --seed 3 --seconds 70
                RESULT_VARIABLE rc OUTPUT_VARIABLE first ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the first run failed (${rc}):\n${first}\n${err}")
endif()
execute_process(COMMAND "${BUSGAME}" play --data-dir "${WORK}" --from Cendana --to Wanasari --seed 3
                RESULT_VARIABLE rc OUTPUT_VARIABLE second ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the continued run failed (${rc}):\n${second}\n${err}")
endif()

# The passenger lines: "career: in the saved career, ..." of the first run, "career: at the start, ..." of the second.
function(passenger_lines text when out)
  string(REGEX MATCHALL "career: at the ${when}, [^\n]*" lines "${text}")
  string(REPLACE "career: at the ${when}, " "" lines "${lines}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
string(REGEX MATCHALL "career: in the saved career, [^\n]*" left "${first}")
string(REPLACE "career: in the saved career, " "" left "${left}")
passenger_lines("${second}" "start" found)
if(NOT left MATCHES "[1-9][0-9]* on board: [1-9]" OR NOT left MATCHES "waiting at StreetSpawner")
  message(FATAL_ERROR "the first run should end with riders and people waiting by the road, not \"${left}\":\n${first}")
endif()
if(NOT left STREQUAL found)
  message(FATAL_ERROR "the continued run starts with \"${found}\", the first left \"${left}\"")
endif()
foreach(what "busgame: tap [Continue]" "got off at Tirtapura" "boarded at Tirtapura" "income popup at Wanasari"
             "career: career complete" "busgame: the career is complete" "busgame: back in the menu scene")
  string(FIND "${second}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${what}\" in the continued run:\n${second}")
  endif()
endforeach()
# The riders restored from the save are paid for at their city like the ones taken on in this run.
string(REGEX MATCH "career: drop-off stop at Tirtapura: ([0-9]+) of" stop "${second}")
if(NOT CMAKE_MATCH_1 GREATER_EQUAL 7)
  message(FATAL_ERROR "the restored riders should get off at Tirtapura:\n${second}")
endif()
