// The engine's error types. Every failure the game or the engine reports is one of these.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Base of every engine error.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A dereference of an absent or destroyed object.
class NullReferenceException : public Exception {
public:
    NullReferenceException() : Exception("Object reference not set to an instance of an object.") {}
    using Exception::Exception;
};

/// An index outside a list or array.
class IndexOutOfRangeException : public Exception {
public:
    IndexOutOfRangeException() : Exception("Index was outside the bounds of the array.") {}
    using Exception::Exception;
};

class ArgumentException : public Exception {
public:
    using Exception::Exception;
};

/// An argument outside the range of values the operation takes; the message names the parameter.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

/// An enumeration argument that is none of its enumeration's values. It has no message of its own.
class InvalidEnumArgumentException : public ArgumentException {
public:
    InvalidEnumArgumentException()
        : ArgumentException("Exception of type 'InvalidEnumArgumentException' was thrown.") {}
};

class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

class NotSupportedException : public Exception {
public:
    NotSupportedException() : Exception("Specified method is not supported.") {}
    using Exception::Exception;
};

class KeyNotFoundException : public Exception {
public:
    using Exception::Exception;
};

/// Malformed text: a number, a JSON document, a content file.
class FormatException : public Exception {
public:
    using Exception::Exception;
};

/// A failed file operation; the message names the path.
class IOException : public Exception {
public:
    using Exception::Exception;
};

} // namespace engine
