# The slowest tests' seconds in the sanitizer build on 2 cores, read by ctest after the discovered tests:
# with -j, ctest starts the costliest first, so on a fresh build folder (no timings of an earlier run) a
# long test does not start last and run on alone. A test missing here only starts in list order. The
# tests added in tests/CMakeLists.txt itself come after this file is read and set their COST there.
set(mahjong_test_costs
  LevelPacks.GenerateReproducesTheCommittedBytesOfTheFirstLevels 41
  BoardFixture.EveryPackedLayoutDealsIntoAClearableBoard 39
  AutoplayKill.AKillAtAnyMomentLeavesTheWinsQuestsStatisticsAndGiftsInAgreement 27
  ResumeKill.AKilledGameContinuesTheSameBoardItsUndoGoesBackAndItCanBeCleared 24
  LevelsCommand.CheckDrawsTheDifficultyCurveAsAPng 23
  BoardFitTest.EveryPackedLayoutIsDrawnInsideTheAreaAndCentred 22
  LevelPacks.CommittedPacksGetHarderModeByMode 18
  RemoteSettingsTest.ADocumentOfTwoHundredThousandKeysIsReadAndKeptWhole 15
  ServicesConfigTool.WithTheSettingsWithheldTheSameFiguresComeFromTheCdn 13
  ProgramFramesTest.TheStartupReportNamesTheRendererAndWhyItWasChosen 13
  FullDiskProgram.TheNoticeShowsAndAGameEndingWithChangesPendingSaysSoAndExitsNonZero 13
  LevelPlayers.AFullBoardWithFacesDealtTwiceCanBeLostAndAShuffleRescues 12
  KeptFrameTest.TheLargestBoardShowsWhatAFullRedrawShows 12
  assets_generate_and_verify 9
  TakenTilesTest.NoTakenTileIsDrawnAfterItsEndStepOnThreeLevels 9
  ServicesProgram.IdleAndSlowConnectionsDoNotKeepOtherRequestsWaiting 8
  KeptFrameTest.APlayedBoardShowsWhatAFullRedrawShows 8
  AdsDemoProgram.ItPlaysWhateverTheGateAnswersOrSaysWhatItNeeds 8
  ProgramTest.ScreenshotOfAWindowShowsTheScreenAsTheHeadlessRenderDoes 7
  LevelPacks.CheckerCatchesRepeatsAndAFallingCurve 7
  AdsDemoProgram.EveryAdFlowOnItsOwnScreenshot 7
  ServicesProgram.EachFailureModeReachesTheClientAsItShould 6
  LevelPacks.CommittedPacksClearTheBar 6)
while(mahjong_test_costs)
  list(POP_FRONT mahjong_test_costs name cost)
  set_tests_properties(${name} PROPERTIES COST ${cost})
endwhile()
