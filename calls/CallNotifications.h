#pragma once
// The call engine's notifications. The first three are posted on the main thread with no
// object; the capture ones on the main thread; "callReceivedFrame" on the receive thread, with
// the decoded CallVideoFrame as object.
namespace callnotes {
inline constexpr const char* kCallDidInited = "callDidInited";
inline constexpr const char* kCallDidAccepted = "callDidAccepted";
inline constexpr const char* kCallDidDeclined = "callDidDeclined";
inline constexpr const char* kVideoCaptureDidStarted = "videoCaptureDidStarted";  // object: the camera
inline constexpr const char* kVideoCaptureDidStoped = "videoCaptureDidStoped";
inline constexpr const char* kCallReceivedFrame = "callReceivedFrame";
}  // namespace callnotes
