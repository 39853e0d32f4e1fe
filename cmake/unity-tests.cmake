# The tests compile eight files at a time, each batch as one unit (CMake's
# unity build): the test files share most of what they instantiate (gtest,
# nlohmann/json, the engine's templates), which a batch compiles once: the
# tests compile in less than half the time. -DUNITY_TESTS=OFF compiles each
# file on its own.
option(UNITY_TESTS "Compile the tests in batches of files" ON)
if(UNITY_TESTS AND TARGET tests)
  set_target_properties(tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Included into a batch, a test file is a header to GCC, which then reports
    # every test of a fixture in the file's anonymous namespace.
    target_compile_options(tests PRIVATE -Wno-subobject-linkage)
  endif()
  # Files whose helpers share a name with another file's in the anonymous
  # namespace, or that reach names through a `using namespace`, compile on
  # their own: a file that clashes with its batch goes here.
  set(TESTS_ON_THEIR_OWN
    app/ScreenshotTest.cpp
    engine/audio/SoundSynthTest.cpp
    engine/physics/RegisterPhysicsTypesTest.cpp
    engine/scene/RecordJsonTest.cpp
    game/combat/EnemyHealthTest.cpp
    game/combat/PlayerDamageTest.cpp
    game/enemies/CloudManagerTest.cpp
    game/items/GeneratorTest.cpp
    game/items/ItemsMoveTest.cpp
    game/items/PoolItemsTest.cpp
    game/items/VisualAnimatorStackTest.cpp
    game/level/GameManagerTest.cpp
    game/mercenaries/MercenaryManagerTest.cpp
    game/persistence/SaveManagerBootTest.cpp
    game/player/PlayerMoveControllerTest.cpp
    game/player/PlayerMoveTest.cpp
    game/player/PlayerMovementTest.cpp
    game/treasure/DowerChestTest.cpp
    game/treasure/GeneratorGoldTest.cpp
    scenarios/CampTest.cpp
    scenarios/CashAndLevelStartTest.cpp
    scenarios/FeedbackTest.cpp
    scenarios/ForestTest.cpp
    scenarios/HeroAttackTest.cpp
    scenarios/HeroInACrowdTest.cpp
    scenarios/MercenaryCampTest.cpp
    scenarios/TradeAndGatesTest.cpp
    scenarios/TutorialTest.cpp
    scenarios/WatchtowerTest.cpp
  )
  list(TRANSFORM TESTS_ON_THEIR_OWN PREPEND ${CMAKE_SOURCE_DIR}/tests/)
  set_source_files_properties(${TESTS_ON_THEIR_OWN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
