// Scripting.Dictionary and RegExp, driven through Object::invoke as the
// interpreter drives them.
#include "stdlib_support.h"

#include "vbscript/Object.h"

using namespace stdlibtest;
using vbs::InvokeKind;

namespace {

// The name is passed in lower case here; the ASSERT_TRUE below checks that this spelling still
// yields an object.
std::shared_ptr<vbs::Object> newDictionary()
{
    return vbs::createBuiltinObject(QStringLiteral("scripting.dictionary"));
}

TEST(Dictionary, AddFindAndCount)
{
    auto d = newDictionary();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->typeName(), "Dictionary");
    // Add runs as a Method call. The second Add uses a number as its key beside the text key, so
    // Count becomes 2.
    member(d, "Add", { S("a"), I(1) }, InvokeKind::Method);
    member(d, "Add", { I(1), S("number one") }, InvokeKind::Method);
    EXPECT_EQ(shown(member(d, "Count")), "Long 2");
    EXPECT_EQ(shown(member(d, "Item", { S("a") })), "Integer 1");
    // An empty member name reaches the default member, so this reads the same as Item.
    EXPECT_EQ(shown(member(d, "", { S("a") })), "Integer 1") << "Item is the default member";
    EXPECT_EQ(shown(member(d, "Exists", { S("A") })), "Boolean False") << "binary compare by default";
    // Numbers and their text are different keys; numbers of any subtype match.
    EXPECT_EQ(shown(member(d, "Exists", { S("1") })), "Boolean False");
    // The key was added as one number subtype and is looked up here by others of equal value,
    // while the text "1" above misses it.
    EXPECT_EQ(shown(member(d, "Item", { D(1.0) })), "String number one");
    EXPECT_EQ(shown(member(d, "Item", { L(1) })), "String number one");
    // A duplicate Add comes back as the shown text "error 457" and leaves Count at 2, as the next
    // line checks.
    EXPECT_EQ(shown(member(d, "Add", { S("a"), I(2) }, InvokeKind::Method)), "error 457");
    EXPECT_EQ(shown(member(d, "Count")), "Long 2");
    // An unknown member name gives error 438.
    EXPECT_EQ(shown(member(d, "NoSuchMember")), "error 438");
}

TEST(Dictionary, ReadingAMissingKeyAddsIt)
{
    auto d = newDictionary();
    // Reading Item for an absent key returns Empty and also stores that key, which is why Count is
    // 1 afterwards.
    EXPECT_EQ(shown(member(d, "Item", { S("x") })), "Empty");
    EXPECT_EQ(shown(member(d, "Count")), "Long 1");
    let(d, "Item", { S("y"), I(5) });
    let(d, "", { S("x"), I(7) });
    // Items follow insertion order. x went in first through the read above and y second; the later
    // Let on x through the default member changes its item in place. That gives 7 then 5.
    EXPECT_EQ(shown(member(d, "Items")), "Variant() [7|5]");
}

TEST(Dictionary, TextCompareMode)
{
    auto d = newDictionary();
    // CompareMode 1 switches keys to text compare. It is set before any Add because the mode is
    // refused once the dictionary holds keys.
    let(d, "CompareMode", { I(1) });
    member(d, "Add", { S("Key"), I(1) }, InvokeKind::Method);
    EXPECT_EQ(shown(member(d, "Exists", { S("KEY") })), "Boolean True");
    // Under text compare, a key that differs from a stored one only in case counts as a duplicate.
    EXPECT_EQ(shown(member(d, "Add", { S("key"), I(2) }, InvokeKind::Method)), "error 457");
    EXPECT_EQ(shown(member(d, "Keys")), "Variant() [Key]") << "the key keeps its spelling";
    EXPECT_EQ(shown(member(d, "CompareMode")), "Long 1");
    // The mode can change only while the dictionary is empty.
    std::vector<Variant> binary { I(0) };
    // Called through invoke itself so that the refusal is seen as a thrown ScriptError; the
    // dictionary holds one key at this point.
    EXPECT_THROW(d->invoke(QStringLiteral("CompareMode"), binary, InvokeKind::Let), vbs::ScriptError);
}

TEST(Dictionary, RenameRemoveAndOrder)
{
    auto d = newDictionary();
    // Keys 0 to 99 with items i*i, added in ascending order.
    for (int i = 0; i < 100; ++i)
        member(d, "Add", { I(i), I(i * i) }, InvokeKind::Method);
    // Removing many keys keeps the order of the rest.
    for (int i = 0; i < 100; i += 2)
        member(d, "Remove", { I(i) }, InvokeKind::Method);
    EXPECT_EQ(shown(member(d, "Count")), "Long 50");
    const QString keys = shown(member(d, "Keys"));
    EXPECT_TRUE(keys.startsWith("Variant() [1|3|5|")) << keys.toStdString();
    EXPECT_TRUE(keys.endsWith("|97|99]")) << keys.toStdString();
    // 99 squared is 9801.
    EXPECT_EQ(shown(member(d, "Item", { I(99) })), "Integer 9801");
    // Key 0 was already removed above, so removing it again gives error 32811.
    EXPECT_EQ(shown(member(d, "Remove", { I(0) }, InvokeKind::Method)), "error 32811");

    // Let on Key renames key 99 to "last". The item 9801 moves with it, and the old key no longer
    // exists.
    let(d, "Key", { I(99), S("last") });
    EXPECT_EQ(shown(member(d, "Item", { S("last") })), "Integer 9801");
    EXPECT_EQ(shown(member(d, "Exists", { I(99) })), "Boolean False");
    std::vector<Variant> clash { I(1), I(3) };
    // Renaming key 1 onto 3, which is already present, throws.
    EXPECT_THROW(d->invoke(QStringLiteral("Key"), clash, InvokeKind::Let), vbs::ScriptError);

    // Enumerating the dictionary, passed as an object Variant, yields its keys in order.
    EXPECT_TRUE(walked(Variant::fromObject(d)).startsWith("1|3|5")) << "For Each walks the keys";
    member(d, "RemoveAll", {}, InvokeKind::Method);
    EXPECT_EQ(shown(member(d, "Count")), "Long 0");
    // After RemoveAll the enumeration yields nothing.
    EXPECT_EQ(walked(Variant::fromObject(d)), "");
}

TEST(Dictionary, ObjectKeysByIdentity)
{
    auto d = newDictionary();
    auto a = newDictionary(), b = newDictionary();
    // Object keys compare by identity: b is another empty dictionary just like a, yet Exists finds
    // only a.
    member(d, "Add", { Variant::fromObject(a), S("first") }, InvokeKind::Method);
    EXPECT_EQ(shown(member(d, "Exists", { Variant::fromObject(a) })), "Boolean True");
    EXPECT_EQ(shown(member(d, "Exists", { Variant::fromObject(b) })), "Boolean False");
    // An array used as a key gives error 13.
    EXPECT_EQ(shown(member(d, "Add", { List({}), I(1) }, InvokeKind::Method)), "error 13")
        << "arrays are no keys";
}

TEST(Dictionary, KeysCompareByClassAndValue)
{
    auto d = newDictionary();
    // Six keys of different classes are each added once. The Count of 6 at the end shows that none
    // was taken for a duplicate of another.
    member(d, "Add", { Variant(), S("empty") }, InvokeKind::Method);
    member(d, "Add", { Null(), S("null") }, InvokeKind::Method);
    member(d, "Add", { S(""), S("no text") }, InvokeKind::Method);
    member(d, "Add", { B(true), S("true") }, InvokeKind::Method);
    member(d, "Add", { D(0.0), S("zero") }, InvokeKind::Method);
    // The currency argument is in ten-thousandths, so 15000 is the 1.5 that the Single and Double
    // lookups below must find.
    member(d, "Add", { Variant::fromCurrency(15000), S("one and a half") }, InvokeKind::Method);
    struct Lookup {
        const char *label;
        Variant key;
        const char *item;
    } lookups[] = {
        { "Empty", Variant(), "String empty" },
        { "Null", Null(), "String null" },
        { "empty text is not Empty", S(""), "String no text" },
        { "Boolean", B(true), "String true" },
        { "minus zero is zero", D(-0.0), "String zero" },
        { "Integer zero", I(0), "String zero" },
        { "Single and Currency by value", Variant::fromSingle(1.5f), "String one and a half" },
        { "Double and Currency by value", D(1.5), "String one and a half" },
    };
    // Each lookup uses another subtype or spelling than the key that was added and must still
    // reach the stored item; for example, minus zero and Integer zero both find the Double zero
    // key.
    for (const Lookup &l : lookups)
        EXPECT_EQ(shown(member(d, "Item", { l.key })), l.item) << l.label;
    // True is -1 as a number, yet a Boolean key stays apart from numbers.
    EXPECT_EQ(shown(member(d, "Exists", { I(-1) })), "Boolean False");
    // Neither -1 nor 1 matches the True key.
    EXPECT_EQ(shown(member(d, "Exists", { I(1) })), "Boolean False");
    EXPECT_EQ(shown(member(d, "Count")), "Long 6");
}

TEST(Dictionary, ArgumentsAreNotChanged)
{
    // The interpreter copies an object's arguments back into the caller's
    // variables: the dictionary must leave them as they were.
    auto d = newDictionary();
    // Member names match without regard to case: ADD and item work as Add and Item.
    std::vector<Variant> args { S("k"), S("item") };
    d->invoke(QStringLiteral("ADD"), args, InvokeKind::Method);
    std::vector<Variant> set { S("k"), S("new") };
    d->invoke(QStringLiteral("item"), set, InvokeKind::Let);
    // After both calls return, both argument vectors must still hold exactly what was passed in.
    EXPECT_EQ(shown(args[0]) + "/" + shown(args[1]), "String k/String item");
    EXPECT_EQ(shown(set[0]) + "/" + shown(set[1]), "String k/String new");
}

TEST(Dictionary, RemovedKeysComeBackLast)
{
    auto d = newDictionary();
    // Enough keys to grow the index several times, with removals between.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 2000; ++i)
            let(d, "Item", { L(i), L(i + round) });
        for (int i = 0; i < 2000; i += 2)
            member(d, "Remove", { L(i) }, InvokeKind::Method);
    }
    // Only the 1000 odd keys survive the three rounds.
    EXPECT_EQ(shown(member(d, "Count")), "Long 1000");
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(shown(member(d, "Exists", { L(i) })), i % 2 ? "Boolean True" : "Boolean False") << i;
    // 1999 plus the last round number, 2, gives 2001.
    EXPECT_EQ(shown(member(d, "Item", { L(1999) })), "Long 2001") << "set in the last round";
    // Removing key 1 and then setting it again makes it a new entry, so it now comes last, after
    // 1999.
    member(d, "Remove", { L(1) }, InvokeKind::Method);
    let(d, "Item", { L(1), S("back") });
    const QString keys = shown(member(d, "Keys"));
    EXPECT_TRUE(keys.startsWith("Variant() [3|5|7|")) << keys.toStdString();
    EXPECT_TRUE(keys.endsWith("|1997|1999|1]")) << keys.toStdString();
}

TEST(Dictionary, TextCompareRenameAndRemove)
{
    auto d = newDictionary();
    let(d, "CompareMode", { I(1) });
    // Two keys with non-ASCII letters under text compare; äRGER must find Ärger, matching Ä with
    // ä.
    member(d, "Add", { S("Straße"), I(1) }, InvokeKind::Method);
    member(d, "Add", { S("Ärger"), I(2) }, InvokeKind::Method);
    EXPECT_EQ(shown(member(d, "Item", { S("äRGER") })), "Integer 2");
    // The rename uses a differently cased spelling of the key. Afterwards the old key is gone, and
    // item 2 is found under Zorn in any case.
    let(d, "Key", { S("ärger"), S("Zorn") });
    EXPECT_EQ(shown(member(d, "Exists", { S("ÄRGER") })), "Boolean False");
    EXPECT_EQ(shown(member(d, "Item", { S("ZORN") })), "Integer 2");
    std::vector<Variant> clash { S("zorn"), S("STRAßE") };
    // STRAßE differs from the stored Straße only in case, so the rename is a clash and throws.
    EXPECT_THROW(d->invoke(QStringLiteral("Key"), clash, InvokeKind::Let), vbs::ScriptError)
        << "renaming onto a key that differs in case only";
    // Removing with a lower-case spelling takes out Straße, leaving only Zorn.
    member(d, "Remove", { S("straße") }, InvokeKind::Method);
    EXPECT_EQ(shown(member(d, "Keys")), "Variant() [Zorn]");
}

// Makes a new RegExp and sets all four properties through Let; the defaults leave every flag off.
std::shared_ptr<vbs::Object> regExp(
    const char *pattern, bool global = false, bool ignoreCase = false, bool multiline = false)
{
    auto re = vbs::newRegExp();
    let(re, "Pattern", { S(pattern) });
    let(re, "Global", { B(global) });
    let(re, "IgnoreCase", { B(ignoreCase) });
    let(re, "Multiline", { B(multiline) });
    return re;
}

TEST(RegExp, Properties)
{
    auto re = regExp("a+", true, true);
    EXPECT_EQ(re->typeName(), "IRegExp2");
    EXPECT_EQ(shown(member(re, "Pattern")), "String a+");
    EXPECT_EQ(shown(member(re, "Global")), "Boolean True");
    EXPECT_EQ(shown(member(re, "IgnoreCase")), "Boolean True");
    EXPECT_EQ(shown(member(re, "Multiline")), "Boolean False");
    EXPECT_EQ(shown(member(re, "Test", { S("xAAy") })), "Boolean True");
    let(re, "IgnoreCase", { B(false) });
    // Turning IgnoreCase off after a successful Test must take effect on the next Test, so xAAy no
    // longer matches a+.
    EXPECT_EQ(shown(member(re, "Test", { S("xAAy") })), "Boolean False") << "a change recompiles";
}

TEST(RegExp, ExecuteGivesMatchesAndSubMatches)
{
    // Global pattern with an optional second group: on "a1 b c3" it matches a1 at 0, b at 3 and c3
    // at 5.
    auto re = regExp("(\\w)(\\d)?", true);
    const Variant matches = member(re, "Execute", { S("a1 b c3") });
    ASSERT_TRUE(matches.isObject());
    auto list = matches.objectValue();
    EXPECT_EQ(list->typeName(), "IMatchCollection2");
    EXPECT_EQ(shown(member(list, "Count")), "Long 3");
    // Item is zero-based, so index 1 is the second match, b.
    auto second = member(list, "Item", { I(1) }).objectValue();
    EXPECT_EQ(shown(member(second, "Value")), "String b");
    EXPECT_EQ(shown(member(second, "FirstIndex")), "Long 3");
    EXPECT_EQ(shown(member(second, "Length")), "Long 1");
    auto subs = member(second, "SubMatches").objectValue();
    // SubMatches counts both groups, even though only the first took part in this match.
    EXPECT_EQ(shown(member(subs, "Count")), "Long 2");
    EXPECT_EQ(shown(member(subs, "", { I(0) })), "String b");
    EXPECT_EQ(shown(member(subs, "", { I(1) })), "Empty") << "a group that took no part";
    // Index 9 is past the three matches and gives error 5.
    EXPECT_EQ(shown(member(list, "Item", { I(9) })), "error 5");
    // Walking the match collection yields the text of each match.
    EXPECT_EQ(walked(matches), "a1|b|c3");

    auto first = regExp("\\d");
    // Without Global, Execute stops after the first match, the 1 in a1b2.
    EXPECT_EQ(walked(member(first, "Execute", { S("a1b2") })), "1") << "without Global only the first";
}

TEST(RegExp, ReplaceTemplates)
{
    // Each case runs Replace once on a fresh RegExp. In the templates, $1 to $n are groups, $& is
    // the whole match, $` and $' are the text before and after it, and $$ is one dollar sign.
    struct Case {
        const char *pattern;
        bool global;
        const char *subject;
        const char *with;
        const char *expected;
    } cases[] = {
        { "(\\w+) (\\w+)", false, "hello world", "$2 $1", "world hello" },
        { "o", true, "foo boo", "0", "f00 b00" },
        { "o", false, "foo boo", "0", "f0o boo" },
        { "b+", true, "abbbc", "[$&]", "a[bbb]c" },
        { "b", false, "abc", "$`|$'", "aa|cc" },
        { "b", false, "abc", "$$", "a$c" },
        { "b", false, "abc", "$5", "a$5c" },
        { "x*", true, "abc", "-", "-a-b-c-" },
        { "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", false, "abcdefghij", "$10$1", "ja" },
    };
    // For b in abc, $`|$' puts a|c where b was, giving aa|cc. $5 names no group and stays literal.
    // x* matches empty at each of the four positions, giving -a-b-c-. With ten groups, $10 is j
    // rather than $1 followed by 0, so the result is ja.
    for (const Case &c : cases) {
        auto re = regExp(c.pattern, c.global);
        EXPECT_EQ(
            shown(member(re, "Replace", { S(c.subject), S(c.with) })), QStringLiteral("String ") + c.expected)
            << c.pattern;
    }
}

// The JScript rules where PCRE differs, each a pattern, a text and
// whether it matches.
TEST(RegExp, JScriptSyntax)
{
    // Each case runs Test with Global and IgnoreCase off; only Multiline varies.
    struct Case {
        const char *pattern;
        bool multiline;
        const char *subject;
        bool matches;
    } cases[] = {
        { "a$", false, "a\n", false }, // $ only at the very end
        { "a$", false, "ba", true },
        { "^b", true, "a\r\nb", true }, // lines end with CR LF too
        { "a$", true, "a\r\nb", true },
        { "^b", false, "a\nb", false },
        { "a.b", false, "a\rb", false }, // . stops at any line terminator
        { "a.b", false, "a-b", true },
        { "a[^]b", false, "a\nb", true }, // [^] is any character
        { "a[]b", false, "ab", false }, // [] is none
        { "\\u0041", false, "A", true },
        { "\\x41", false, "A", true },
        { "\\y", false, "y", true }, // an unknown escape is the letter
        { "[[:alpha:]]", false, ":]", true }, // no POSIX classes in JScript
        { "[[:alpha:]]", false, "b", false },
        { "\\v", false, "\x0B", true },
        { "(a)\\1", false, "aa", true },
    };
    // [[:alpha:]] parses as the class of [, :, a, l, p and h followed by a literal ], so :]
    // matches and b does not.
    for (const Case &c : cases) {
        auto re = regExp(c.pattern, false, false, c.multiline);
        EXPECT_EQ(shown(member(re, "Test", { S(c.subject) })), c.matches ? "Boolean True" : "Boolean False")
            << c.pattern << " on " << c.subject;
    }
}

TEST(RegExp, SyntaxErrors)
{
    // Each malformed pattern is expected to give error 5017 as the result of Test.
    for (const char *pattern : { "(", "a\\", "[abc", "*a" })
        EXPECT_EQ(shown(member(regExp(pattern), "Test", { S("a") })), "error 5017") << pattern;
}

// A script function handed to Replace (GetRef): gets the match, the
// submatches, the position and the text.
class Upper : public vbs::Object {
public:
    QString typeName() const override { return QStringLiteral("Object"); }
    // Records the argument count of each call and returns the first submatch in upper case
    // followed by the position. The member name and the call kind are ignored.
    Variant invoke(const QString &, std::vector<Variant> &args, vbs::InvokeKind) override
    {
        calls.append(QString::number(args.size()));
        return Variant(args[1].toString().toUpper() + args[2].toString());
    }
    QStringList calls;
};

TEST(RegExp, ReplaceWithAFunction)
{
    auto re = regExp("(\\w)\\w*", true);
    auto f = std::make_shared<Upper>();
    // (\w)\w* on "ab cd" matches ab at 0 and cd at 3, so the two calls return A0 and C3.
    EXPECT_EQ(shown(member(re, "Replace", { S("ab cd"), Variant::fromObject(f) })), "String A0 C3");
    // For this one-group pattern, each call got four arguments: the match, the submatch, the
    // position and the text.
    EXPECT_EQ(f->calls, QStringList({ "4", "4" }));
}

} // namespace
