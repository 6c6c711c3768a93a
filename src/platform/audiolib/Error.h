#pragma once
// The last error code of the calling thread, as the library calls report it.
namespace audiolib {

void SetError(int code);
int LastError();

// Sets the code and returns value, for the one-line failure paths of the calls.
template <typename T>
T Fail(int code, T value)
{
    SetError(code);
    return value;
}

}  // namespace audiolib
