# Read by CTest after the discovered tests: the longest tests by name, with
# their seconds under the sanitizers (on two busy cores) as COST, so that a
# run without timing data of its own starts them first, not near the end.
# A name that is no longer there is passed over.
set(yeltwin_long_tests
  "WholeGame.FromTheTitleThroughEveryStageToTheAllClearLog" 500
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage2" 98
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage5" 89
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage6" 63
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage4" 42
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage3" 42
  "DemoData/StageRun.ClearsEverySectionAndReplaysTheSame/Stage1" 38
  "DemoData.GenerationIsDeterministic" 29
  "PlayerRun.ScriptedPlayReplaysToIdenticalScreenshots" 46
  "Stages/EnemyReplay.DefeatsInARecordedStageReplayToTheSameScreenshots/0" 38
  "Stages/EnemyReplay.DefeatsInARecordedStageReplayToTheSameScreenshots/1" 38
  "StageReplay.RecordedStageOneReplaysToTheSameScreenshots" 32
  "ScenesE2E.NoScoreLogFolderUnlessAsked" 26
  "SoundDecoding.CraftedHeadersAreBoundedBeforeADecoderSeesThem" 24
  "ContinueRun.YesRestoresTheLivesAndNoEndsTheGame" 23
  "WatchRuns.ARunWatchedInAWindowLeavesTheOutputsOfItsHeadlessRun" 30
  "ScenesE2E.IntermissionAndOpeningMoveOnWithTheirPresses" 21
  "ScenesE2E.ScoreLogHasTheHeaderAndARowEvery16Frames" 12
  "ShopRun.ALifeBoughtInOneGameCostsTheFirstPriceInTheNext" 11
  "ShopRun.PurchaseLowersThePointsByThePriceAndRaisesTheLevel" 9
  "SceneLoad.PicturesPastTheScenesTotalAreRefusedLikeMissingOnes" 20
  "ScoreLog.EveryNameTakenIsSaidWithTheFolder" 14
  "NumberedPath.AllNamesTakenIsAFailureAndNoName" 10
  "NumberedPath.TheLastNameFoundPastAHundredThousandInCapitals" 9
  "VideoTest.WithEveryNumberTakenTheShotReplacesAPlainSsPngOnly" 9
  "HelpRun.EveryPageAndTheMusicTestAtTheConfiguredVolumes" 8)
list(LENGTH yeltwin_long_tests n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET yeltwin_long_tests ${i} name)
  list(GET yeltwin_long_tests ${j} cost)
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endforeach()
