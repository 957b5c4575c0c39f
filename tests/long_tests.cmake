# Read by CTest after the discovered tests: the longest tests by name, with
# their rough seconds under the sanitizers as COST, so that a run without
# timing data of its own starts them first instead of near the end.
# A name that is no longer there is passed over.
set(yeltwin_long_tests
  "WholeGame.FromTheTitleThroughEveryStageToTheAllClearLog" 600
  "ContinueRun.YesRestoresTheLivesAndNoEndsTheGame" 80
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage5" 45
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage6" 42
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage3" 40
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage4" 40
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage2" 38
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage1" 38
  "ShopRun.PurchaseLowersThePointsByThePriceAndRaisesTheLevel" 30)
list(LENGTH yeltwin_long_tests n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET yeltwin_long_tests ${i} name)
  list(GET yeltwin_long_tests ${j} cost)
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endforeach()
