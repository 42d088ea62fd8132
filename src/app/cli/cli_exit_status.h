#pragma once
// The exit statuses of the command line's subcommands, as the README lists them. After an
// interrupt a run ends with 128 and the signal's number instead.

namespace suirei::app {

// generate: every file written; list: listed; release: released.
inline constexpr int kExitDone = 0;
// Bad input, a refusal or a failure; the message says which.
inline constexpr int kExitFailed = 2;
// The files are complete, but the link settings of a run did not reach its data set: the next
// run starts from the settings stored before.
inline constexpr int kExitWrittenSettingsNotStored = 3;
// The files are complete, but something stays held: a data set could not be marked free again
// (a full disk; it stays marked in use until `release` clears it, as the message says), or the
// operator's logon entry could not be removed (the next logon on this workstation removes it).
inline constexpr int kExitWrittenNotReleased = 4;

}  // namespace suirei::app
