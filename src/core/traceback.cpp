/*
 * Turns the exception being handled, or a source location, into text. outputTraceback finds the
 * exception through std::current_exception, so it must be called while a catch handler is active;
 * outside one it returns a single fixed line.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "core/error_log.h"
#include "core/failure.h"

namespace torineo {

namespace {

constexpr std::string_view NO_FAILURE_LINE = "Traceback: no failure is being handled";

std::string demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter; a name it
    // cannot read is returned as it came.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

std::string describe(const std::source_location& where) {
    return std::string(where.function_name()) + " (" + where.file_name() + ":" + std::to_string(where.line()) + ")";
}

// "torineo::Result torineo::readDefineIni()" -> "readDefineIni"
std::string plainFunctionName(std::string_view signature) {
    // Cutting at the first parenthesis comes first, so that spaces and scopes inside the parameter
    // list cannot mislead the two backward searches.
    std::string_view name = signature.substr(0, signature.find('('));
    if (auto space = name.rfind(' '); space != std::string_view::npos) name.remove_prefix(space + 1);
    if (auto scope = name.rfind("::"); scope != std::string_view::npos) name.remove_prefix(scope + 2);
    return std::string(name);
}

}  // namespace

std::vector<std::string> outputTraceback(std::source_location caughtAt) {
    const std::exception_ptr current = std::current_exception();
    if (!current) return {std::string(NO_FAILURE_LINE)};
    std::vector<std::string> lines{"Traceback: caught in " + describe(caughtAt)};
    try {
        // Rethrowing into a local try is how the type is recovered from the exception_ptr. Failure
        // is caught ahead of std::exception because its handler also reports where it was raised.
        std::rethrow_exception(current);
    } catch (const Failure& failure) {
        lines.push_back(" raised in " + describe(failure.where()));
        lines.push_back(" " + demangle(typeid(failure).name()) + ": " + failure.what());
    } catch (const std::exception& error) {
        lines.push_back(" " + demangle(typeid(error).name()) + ": " + error.what());
    } catch (...) {
        lines.push_back(" unknown failure");
    }
    return lines;
}

std::string getLocation(std::source_location where) {
    try {
        return "関数:" + plainFunctionName(where.function_name()) + ", 行番号:" + std::to_string(where.line());
    } catch (...) {
        // A failure while building the text is logged and leaves an empty string, so the caller's
        // own error handling goes on.
        logCaughtFailure(91, "その他のエラー");
        return {};
    }
}

}  // namespace torineo
