/*
 * Checks how locale names become cultures, and how the current culture is taken from the
 * environment, kept and replaced. The environment and the current culture are shared by the whole
 * process, so each test that touches the variables holds a LocaleEnv for its scope. That object
 * saves, changes and restores them, and resets the current culture at both ends.
 */
#include "engine/text/Culture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// Sets or clears the locale variables for one test and restores them after.
class LocaleEnv {
public:
    // Null removes a variable, while "" leaves it set but empty. The reset comes last, so the next
    // Current call sees all three changes.
    LocaleEnv(const char* all, const char* numeric, const char* lang) {
        Set("LC_ALL", all, 0);
        Set("LC_NUMERIC", numeric, 1);
        Set("LANG", lang, 2);
        Culture::ResetCurrent();
    }
    ~LocaleEnv() {
        // The constructor fills all three slots, so every Name is set by the time this runs.
        for (const Saved& s : _saved) {
            if (s.Had)
                ::setenv(s.Name, s.Value.c_str(), 1);
            else
                ::unsetenv(s.Name);
        }
        Culture::ResetCurrent();
    }

private:
    struct Saved {
        const char* Name = nullptr;
        bool Had = false;
        std::string Value;
    };
    void Set(const char* name, const char* value, int slot) {
        Saved& s = _saved[slot];
        s.Name = name;
        // The old text is copied before the variable changes, as setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv(name))
            s.Had = true, s.Value = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    Saved _saved[3];
};

} // namespace

TEST(Culture, FromLocaleNames) {
    struct Case {
        const char* locale;
        const char* name;
        const char* decimal;
        const char* negative;
    };
    // The encoding after the dot and the modifier after @ are dropped, and the underscore becomes
    // a hyphen. Region matters as well as language: de_CH takes a point where de_AT takes a comma.
    // An unknown locale keeps its name with a point as separator.
    const Case cases[] = {
        {"de_DE.UTF-8", "de-DE", ",", "-"},
        {"de_CH.UTF-8", "de-CH", ".", "-"},
        {"de_AT", "de-AT", ",", "-"},
        {"fr_FR@euro", "fr-FR", ",", "-"},
        {"en_US.UTF-8", "en-US", ".", "-"},
        {"en_GB", "en-GB", ".", "-"},
        {"pt_BR.utf8", "pt-BR", ",", "-"},
        {"es_MX", "es-MX", ".", "-"},
        {"sv_SE.UTF-8", "sv-SE", ",", "\u2212"},
        {"ja_JP.eucJP", "ja-JP", ".", "-"},
        {"xx_YY", "xx-YY", ".", "-"},
        {"C", "", ".", "-"},
        {"C.UTF-8", "", ".", "-"},
        {"POSIX", "", ".", "-"},
        {"", "", ".", "-"},
    };
    for (const Case& c : cases) {
        Culture culture = Culture::FromLocale(c.locale);
        EXPECT_EQ(culture.Name, c.name) << c.locale;
        EXPECT_EQ(culture.DecimalSeparator, c.decimal) << c.locale;
        EXPECT_EQ(culture.NegativeSign, c.negative) << c.locale;
    }
    EXPECT_EQ(Culture::FromLocale("en_US.UTF-8"), Culture::EnUS());
    EXPECT_EQ(Culture::FromLocale("C"), Culture::Invariant());
    // Names are matched ignoring case.
    EXPECT_EQ(Culture::FromName("EN-us"), Culture::EnUS());
    EXPECT_EQ(Culture::EnUS().PositiveInfinitySymbol, "\u221E");
    EXPECT_EQ(Culture::Invariant().PositiveInfinitySymbol, "Infinity");
}

TEST(Culture, CurrentReadsLcAllThenLcNumericThenLang) {
    {
        LocaleEnv env("fr_FR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8");
        EXPECT_EQ(Culture::Current().Name, "fr-FR");
    }
    {
        // An empty LC_ALL counts as not set, so LC_NUMERIC is next in line.
        LocaleEnv env("", "de_DE.UTF-8", "en_US.UTF-8");
        EXPECT_EQ(Culture::Current().Name, "de-DE");
    }
    {
        LocaleEnv env(nullptr, nullptr, "es_ES.UTF-8");
        EXPECT_EQ(Culture::Current().Name, "es-ES");
    }
    {
        LocaleEnv env(nullptr, nullptr, nullptr);
        EXPECT_EQ(Culture::Current(), Culture::Invariant());
    }
}

TEST(Culture, CurrentIsKeptAndEarlierReferencesStayValid) {
    // Also covers the direct setenv on LANG below, as the value from before the test is already
    // saved.
    LocaleEnv env(nullptr, nullptr, "de_DE.UTF-8");
    const Culture& first = Culture::Current();
    ::setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(Culture::Current().Name, "de-DE"); // read once
    Culture::SetCurrent(Culture::FromName("fi-FI"));
    EXPECT_EQ(Culture::Current().Name, "fi-FI");
    // The culture behind an earlier reference has to outlive its replacement, since callers may
    // still hold it.
    EXPECT_EQ(first.Name, "de-DE");
    Culture::ResetCurrent();
    // The reset drops both the kept and the set culture, so LANG is read again with its new value.
    EXPECT_EQ(Culture::Current().Name, "en-US");
}
