# The runner answers every popup a drive or the route selection opens through the popup's own buttons
# and ends with status 0; one CASE per popup and answer, each on a storage folder of its own:
#   run-out-paid   the tank runs dry with money enough: the refill is paid and the bus drives on
#   run-out-ad     the same with cash 500: the advertisement refills the tank, the cash stays
#   run-out-exit   cash 500 and no advertisement ready: the route is given up, the game-over popup ends it
#   crane-refused  cash 10000 and --crane: the refusal is acknowledged and the drive goes on
#   gate-refused   cash 10 and no advertisement ready: the port's refusal is acknowledged, the bus cannot
#                  go on and leaves the route through the pause menu
#   fill-refused   cash 100 at the first pump: the refusal is acknowledged and the litres the cash pays
#                  for are bought; at the next pump the cash pays for none and the bus drives on without
#   bus-switched   a career saved with the first bus, another bus bought and selected: the offer to reset
#                  the career is taken and confirmed, a new route is driven, and the next start continues it
# Run as: cmake -DBUSGAME=<path> -DSTORE_SET=<path> -DWORK=<scratch folder> -DCASE=<case> -P PlayPopupsTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Runs busgame on the folder; a status other than 0 fails the test. The output is left in `out`.
function(run what)
  execute_process(COMMAND "${BUSGAME}" ${ARGN} --data-dir "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE text
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${text}\n${err}")
  endif()
  set(out "${text}" PARENT_SCOPE)
endfunction()

# Each argument must be in the output, in the order given.
function(expect)
  set(rest "${out}")
  foreach(what IN LISTS ARGN)
    string(FIND "${rest}" "${what}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "expected \"${what}\" (after the lines before it) in the output:\n${out}")
    endif()
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endforeach()
endfunction()

# A status line after `what` shows the bus moving: it drove on.
function(expect_driving_after what)
  string(FIND "${out}" "${what}" at)
  string(SUBSTRING "${out}" ${at} -1 rest)
  if(at EQUAL -1 OR NOT rest MATCHES "\ndrive: [0-9]+s speed -?[1-9]")
    message(FATAL_ERROR "expected the bus to drive on after \"${what}\":\n${out}")
  endif()
endfunction()

# A first start (with the play flags given after the amount) makes the store and saves the career that the
# next run continues; then the cash is set.
function(set_cash amount)
  run("the first start" play --seconds 1 ${ARGN})
  execute_process(COMMAND "${STORE_SET}" "${WORK}/settings.db" cash ${amount} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot set the cash (${rc}): ${err}")
  endif()
endfunction()

if(CASE STREQUAL "run-out-paid")
  run("the drive" play --seconds 6 --fuel 0.05)
  expect("drive: popup: Out of Fuel Your tank is empty. How do you want to refuel? [Watch an Ad] [Pay (Rp 1005)] [Exit]"
         "drive: out of fuel with cash 1500000: paying 1005 for the emergency refill"
         "drive: tank refilled for money, 66.7 L, cash 1498995" "busgame: back in the menu scene")
  expect_driving_after("drive: tank refilled")
elseif(CASE STREQUAL "run-out-ad")
  set_cash(500)
  run("the drive" play --seconds 6 --fuel 0)
  expect("drive: out of fuel with cash 500, less than the refill's 1005: watching the advertisement"
         "drive: popup: Route Complete Thank you for watching! Your tank has been refilled. [OK]"
         "drive: tank refilled after the advertisement, 66.7 L, cash 500" "busgame: back in the menu scene")
  expect_driving_after("drive: tank refilled")
elseif(CASE STREQUAL "run-out-exit")
  set_cash(500)
  run("the drive" play --seconds 6 --fuel 0 --ads none)
  expect("drive: out of fuel with cash 500, less than the refill's 1005 and no advertisement ready: giving the route up"
         "drive: popup: Game Over Your bus has run out of fuel. [OK]" "drive: game over confirmed, the route ends"
         "busgame: the route was given up from the game-over popup" "busgame: back in the menu scene")
elseif(CASE STREQUAL "crane-refused")
  set_cash(10000)
  run("the drive" play --seconds 8 --crane)
  expect("drive: F5 pressed, the crane service is offered"
         "drive: crane refused: Crane Service You do not have enough money for the crane service. [Yes]"
         "drive: refusal acknowledged, driving on with cash 10000" "busgame: back in the menu scene")
  expect_driving_after("drive: refusal acknowledged")
elseif(CASE STREQUAL "gate-refused")
  set_cash(10)
  run("the drive" play --seconds 120 --ads none)
  expect("career: fee refused: Ferry Ticket You do not have enough money for this fee. [Yes]"
         "career: refusal acknowledged; the bus cannot go on: gate Port_Cendana_Karangsegara charges"
         "busgame: the bus cannot go on (gate Port_Cendana_Karangsegara charges"
         "drive: leaving the route with [Exit Route]" "busgame: back in the menu scene")
  if(out MATCHES "career: paid [0-9]+ at gate")
    message(FATAL_ERROR "nothing may be paid at a refused gate:\n${out}")
  endif()
elseif(CASE STREQUAL "fill-refused")
  set_cash(100 --from Cendana --to Tirtapura)
  run("the drive" play --seconds 200)
  expect("career: fill refused: Gas Station You do not have enough money for this much fuel. [Yes]"
         "career: cash 100 pays for 6 L: slider to" "career: paid 90 for fuel, cash 10" "career: refilled, tank"
         "career: fill refused: Gas Station You do not have enough money for this much fuel. [Yes]"
         "career: cash 10 pays for no fuel: leaving the pump without" "busgame: back in the menu scene")
  expect_driving_after("career: refilled, tank")
  expect_driving_after("leaving the pump without")
elseif(CASE STREQUAL "bus-switched")
  run("the first drive" play --seconds 2)
  run("the garage" garage shop:buy=JB-003 garage:select=JB-003)
  run("the drive with the other bus" play --seconds 2)
  expect("busgame: the saved career was driven with JB-001, the selected bus is JB-003: resetting it"
         "busgame: tap [OK]" "busgame: tap [Yes]" "busgame: the saved career was reset"
         "busgame: tap [Ready]" "busgame: arrived on track Cendana" "busgame: back in the menu scene")
  run("the next start" play --seconds 2)
  expect("busgame: tap [Continue]" "busgame: arrived on track Cendana")
else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
