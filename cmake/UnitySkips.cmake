# Files compiled on their own rather than in a unity batch (see tamor_enable_unity_build in
# Tamor.cmake): each shares a name with internal linkage (a helper in an anonymous namespace, a
# file-scope constant) with another file of its target. Renaming the name is the better fix; a file
# renamed so lets its line go. Included after every folder, so the targets exist.

# tamor_unity_skip(<folder> <file>...): folder from the repository root, files from the folder.
function(tamor_unity_skip folder)
  if(folder MATCHES "^tests/" AND NOT TAMOR_TESTS)
    return()
  endif()
  set(files "")
  foreach(file IN LISTS ARGN)
    list(APPEND files "${CMAKE_SOURCE_DIR}/${folder}/${file}")
  endforeach()
  set_source_files_properties(${files} DIRECTORY "${CMAKE_SOURCE_DIR}/${folder}"
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

if(NOT TAMOR_UNITY)
  return()
endif()

tamor_unity_skip(platform/ui AlertView.cpp)
tamor_unity_skip(platform/media MoviePlayer.cpp SoundDevice.cpp StreamDecoder.cpp)
tamor_unity_skip(SDK transport/TamorImageRequestOperation.cpp transport/TamorJSONRequestOperation.cpp)
tamor_unity_skip(views LoadingView.cpp SongSlider.cpp SongView.cpp)
tamor_unity_skip(messaging MessagesControllerLinks.cpp)
tamor_unity_skip(shell ShellNeighbours.cpp iPadMenuViewController.cpp)
tamor_unity_skip(chat ChatViewControllerLayout.cpp ChatViewControllerSending.cpp
  ChatViewControllerTable.cpp MessagesViewSearch.cpp)
tamor_unity_skip(media PhotosAlbumsViewController.cpp PhotosSelectViewController.cpp PhotosView.cpp)
tamor_unity_skip(people ContactsControllerWalls.cpp FriendsSelectViewController.cpp FriendsView.cpp
  FriendsViewTable.cpp GroupListViewController.cpp LikeUsersViewController.cpp
  SendToSelectViewController.cpp)
tamor_unity_skip(walls WallViewCell.cpp WallViewControllerActions.cpp WallViewControllerHeader.cpp
  WallViewControllerTables.cpp)
tamor_unity_skip(news CommentsThreadCell.cpp CommentsViewControllerView.cpp NewsViewControllerTables.cpp)
tamor_unity_skip(calls CallViewController.cpp)
tamor_unity_skip(sim MessageMethods.cpp)
tamor_unity_skip(app tour/MediaTabSteps.cpp tour/ProfileSteps.cpp)

tamor_unity_skip(tests/platform/ui TouchTest.cpp)
tamor_unity_skip(tests/views NotificationViewTest.cpp)
tamor_unity_skip(tests/messaging ChatsTest.cpp)
tamor_unity_skip(tests/shell TabletRootTest.cpp)
tamor_unity_skip(tests/chat ComposerSimTest.cpp)
tamor_unity_skip(tests/media MediaSimTest.cpp PhotoScreensSimTest.cpp)
tamor_unity_skip(tests/people PeopleScreensSimTest.cpp)
tamor_unity_skip(tests/news CommentsViewControllerTest.cpp)
tamor_unity_skip(tests/audio RelayParserFuzzTest.cpp)
tamor_unity_skip(tests/calls CallSessionTest.cpp VoipControllerTest.cpp)
