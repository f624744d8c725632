# The developer overlay through the runner: steps on the first track, each printing what it changed, then
# the drive goes on (the emptied tank opens the run-out popup, which the runner answers); an unknown step
# or gate ends the run with status 1 before the storage folder is made.
# Run as: cmake -DBUSGAME=<path> -DWORK=<scratch folder> -P PlayTestingToolTest.cmake
file(REMOVE_RECURSE "${WORK}")

execute_process(COMMAND "${BUSGAME}" play --data-dir "${WORK}/drive" --from Cendana --to Tirtapura --seconds 4
                        --testing-tool teleport=G-02 "passengers=Tirtapura>Cendana:2" buildings=off traffic=off
                        traffic=on fuel=empty
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the drive with testing-tool steps ended with ${rc}:\n${out}\n${err}")
endif()
foreach(expected
    "arrived on track Cendana\nbusgame: testing tool shown \\(back-quote\\)"
    "gate G-02\\( [0-9]+ m \\)"
    "bus at \\(-120.0, [0-9.-]+, 165.0\\) heading 0 deg, 0.0 m/s"
    "row Cendana-Tirtapura: riders on board 0 -> 2, the career counts 2 from Cendana to Tirtapura"
    "buildings hidden \\(0 of [1-9][0-9]* shown\\)"
    "traffic hidden \\(0 cars on the road\\)"
    "traffic shown \\([1-9][0-9]* cars on the road\\)"
    "tank [1-9][0-9.]* -> 0.0 l\nbusgame: testing tool hidden \\(back-quote\\)\nbusgame: bus spawned, driving"
    "drive: out of fuel with cash")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "the drive should print \"${expected}\":\n${out}")
  endif()
endforeach()

foreach(case "warp;unknown step \"warp\"" "teleport=G-03;track Cendana has no gate \"G-03\" \\(its gates: S-01, G-01, G-02\\)"
             "passengers=Cendana>Tirtapura:0;unknown step \"passengers=Cendana>Tirtapura:0\"")
  list(GET case 0 step)
  list(GET case 1 expected)
  execute_process(COMMAND "${BUSGAME}" play --data-dir "${WORK}/refused" --from Cendana --testing-tool drop "${step}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "--testing-tool ${step} should end with status 1, not ${rc}:\n${out}\n${err}")
  endif()
  if(NOT out MATCHES "busgame: --testing-tool: ${expected}")
    message(FATAL_ERROR "--testing-tool ${step} should say \"${expected}\":\n${out}")
  endif()
  if(EXISTS "${WORK}/refused")
    message(FATAL_ERROR "--testing-tool ${step} made the storage folder before refusing")
  endif()
endforeach()
