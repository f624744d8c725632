# A continued career with the crane, as the runner ships it: the first run plays Cendana -> Wanasari
# for 70 s (a route played to its end completes the career, which is then no longer saved); the
# second continues on the track it stopped on, calls the crane (F5), which sets the bus back
# at the gate it came in by while the driver backs up, so the bus rests against that closed gate
# long enough for its body to fall asleep; it must still drive off and reach the destination.
# Run as: cmake -DBUSGAME=<path> -DWORK=<scratch folder> -P PlayCraneContinuedTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${BUSGAME}" play --data-dir "${WORK}" --from Cendana --to Wanasari --seed 3 --seconds 70
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the first run failed (${rc}):\n${out}\n${err}")
endif()
execute_process(COMMAND "${BUSGAME}" play --data-dir "${WORK}" --from Cendana --to Wanasari --seed 3 --crane
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the continued run with the crane failed (${rc}):\n${out}\n${err}")
endif()
foreach(what "busgame: tap [Continue]" "the crane set the bus down" "busgame: arrived at the destination"
             "busgame: back in the menu scene")
  string(FIND "${out}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${what}\" in the output:\n${out}")
  endif()
endforeach()
