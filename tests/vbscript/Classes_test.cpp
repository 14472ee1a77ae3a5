// Classes: fields, properties, methods, default members, Me, Initialize
// and Terminate, Nothing.
#include "ScriptTable.h"

namespace {

TEST(VbsClasses, FieldsPropertiesAndMethods)
{
    expectScripts({
        { "Class Account\n Private m_balance\n Public Owner\n"
          " Public Property Get Balance: Balance = m_balance: End Property\n"
          " Public Property Let Balance(v): If v < 0 Then Err.Raise 5\n m_balance = v: End Property\n"
          " Public Sub Deposit(n): m_balance = m_balance + n: End Sub\n"
          " Public Function Twice: Twice = m_balance * 2: End Function\nEnd Class\n"
          "Set a = New Account: a.Owner = \"ann\": a.Balance = 10: a.Deposit 5\n"
          "WScript.Echo a.Owner, a.Balance, a.Twice, TypeName(a)",
            "ann 15 30 Account" },
        { "Class Box\n Private secret\nEnd Class\nSet c = New Box\nWScript.Echo c.secret",
            "error 438: Object doesn't support this property or method (line 5)" },
        { "Class Box\n Public Sub M: End Sub\nEnd Class\nSet c = New Box\nc.Missing",
            "error 438: Object doesn't support this property or method (line 5)" },
        { "Class Box\n Public Items(2)\nEnd Class\nSet c = New Box: c.Items(1) = \"x\": WScript.Echo "
          "c.Items(1), UBound(c.Items)",
            "x 2" },
        { "Class Box\n Private v\n Property Get Item(i): Item = v & i: End Property\n"
          " Property Let Item(i, x): v = x: End Property\nEnd Class\nSet c = New Box: c.Item(1) = \"a\": "
          "WScript.Echo c.Item(2)",
            "a2" },
        { "Class Box\n Private o\n Property Set Obj(x): Set o = x: End Property\n Property Get Obj: Set Obj "
          "= o: End Property\n"
          "End Class\nSet c = New Box: Set c.Obj = New Box: WScript.Echo TypeName(c.Obj)",
            "Box" },
        { "Class Box\n Property Get Only: Only = 1: End Property\nEnd Class\nSet c = New Box: c.Only = 2",
            "error 438: Object doesn't support this property or method (line 4)" },
    });
}

TEST(VbsClasses, MeDefaultsAndChaining)
{
    expectScripts({
        { "Class Node\n Public Value, NextNode\n Sub Class_Initialize: Set NextNode = Nothing: End Sub\n "
          "Function Add(v)\n  Set NextNode = New Node: NextNode.Value = v: Set Add = NextNode\n"
          " End Function\nEnd Class\nSet n = New Node: n.Value = 1: n.Add(2).Add 3\n"
          "Set p = n: Do While Not p Is Nothing: s = s & p.Value: Set p = p.NextNode: Loop: WScript.Echo s",
            "123" },
        { "Class Box\n Public Name\n Public Default Function Greet(x): Greet = \"hi \" & x & \" from \" & "
          "Name: End Function\n"
          "End Class\nSet c = New Box: c.Name = \"c\": WScript.Echo c(\"you\")",
            "hi you from c" },
        { "Class Box\n Private n\n Public Default Property Get Value: Value = n: End Property\n"
          " Public Property Let Value(v): n = v: End Property\nEnd Class\nSet c = New Box: c.Value = 4: x = "
          "c: WScript.Echo x, c * 2",
            "4 8" },
        { "Class Box\n Public v\n Sub SetIt: Me.v = 3: v = v + 1: End Sub\n Function Self: Set Self = Me: "
          "End Function\nEnd Class\n"
          "Set c = New Box: c.SetIt: WScript.Echo c.v, c Is c.Self",
            "4 True" },
        { "Class Box\n Sub A: B: End Sub\n Private Sub B: WScript.Echo \"b\": End Sub\nEnd Class\nSet c = "
          "New Box: c.A",
            "b" },
        { "Class Box\n Public Default Function F: End Function\n Public Default Function G: End "
          "Function\nEnd Class",
            "error 1052: Cannot have multiple default property/method in a Class (line 3)" },
        { "Set x = New Missing", "error 506: Class not defined (line 1)" },
    });
}

TEST(VbsClasses, MeOutsideAClassIsTheGlobalObject)
{
    expectScripts({
        { "x = 5\nFunction Twice(n): Twice = n * 2: End Function\nSub Show: WScript.Echo Me.x, Me.Twice(4): "
          "End Sub\n"
          "Me.x = 6: Show: Call Me.Show()",
            "6 8\n6 8" },
        { "Sub Hello(who): WScript.Echo \"hi \" & who: End Sub\nMe.Hello \"you\"\n"
          "WScript.Echo IsObject(Me), Me Is Me",
            "hi you\nTrue True" },
        { "Dim a(2): Me.a(1) = \"b\": WScript.Echo a(1), Me.a(1)", "b b" },
        { "Const k = 1: Me.k = 2", "error 501: Illegal assignment (line 1)" },
        { "x = Me.Missing", "error 438: Object doesn't support this property or method (line 1)" },
        { "Class Box: Function Who: Set Who = Me: End Function: End Class\n"
          "Set b = New Box: WScript.Echo TypeName(b.Who)",
            "Box" },
    });
}

TEST(VbsClasses, PropertyIsAnOrdinaryName)
{
    expectScripts({
        { "Property = 3: WScript.Echo Property", "3" },
        { "Dim Property: Property = \"v\": WScript.Echo Property", "v" },
        { "Sub Property(x): WScript.Echo \"called \" & x: End Sub\nProperty 1: Call Property(2)",
            "called 1\ncalled 2" },
        { "Function F(Property): F = Property * 2: End Function\nWScript.Echo F(4)", "8" },
        { "Class Property\n Public Property\n Property Get Value: Value = Property: End Property\n"
          " Property Let Value(v): Property = v: Exit Property: End Property\nEnd Class\n"
          "Set p = New Property: p.Value = 7: WScript.Echo p.Value, p.Property, TypeName(p)",
            "7 7 Property" },
        { "Property Get X: End Property", "error 1048: Must be defined inside a Class (line 1)" },
        { "Class C\n Property Get X\n End Sub\nEnd Class", "error 1050: Expected 'Property' (line 3)" },
    });
}

// Names are blind to letter case, so p is the class P's name. New finds
// the class whatever a variable of that name holds; a declared global of
// the name clashes with the class.
TEST(VbsClasses, AVariableMayBearItsClassesName)
{
    expectScripts({
        { "Class P: Public V: End Class\nSet p = New P: p.V = 1\nSet q = New P: WScript.Echo TypeName(p), p.V, "
          "TypeName(q)",
            "P 1 P" },
        { "Class P: Public V: End Class\nSub S: Dim p: Set p = New P: WScript.Echo TypeName(p): End Sub\n"
          "Sub T: Set p = New P: p.V = 2: WScript.Echo p.V: End Sub\nS: T: WScript.Echo IsEmpty(p)",
            "P\n2\nTrue" },
        { "Class P: End Class\nFunction F: Set p = New P: Set F = p: End Function\n"
          "Function G: Dim p: Set p = New P: Set G = p: End Function\nWScript.Echo TypeName(F), TypeName(G)",
            "P P" },
        { "Class P\n Function Clone: Set p = New P: Set Clone = p: End Function\nEnd Class\n"
          "Set p = New P: WScript.Echo TypeName(p.Clone)",
            "P" },
        { "Class P: End Class\nx = P: WScript.Echo TypeName(x)", "Empty" },
        { "Option Explicit\nClass P: End Class\nSet p = New P", "error 500: Variable is undefined (line 3)" },
        { "Dim p\nClass P: End Class", "error 1041: Name redefined (line 2)" },
        { "Class P: End Class\nSet p = New P\nExecuteGlobal \"Dim p\"", "error 1041: Name redefined (line 1)" },
    });
}

TEST(VbsClasses, InitializeAndTerminate)
{
    expectScripts({
        { "Class Tr\n Public Name\n Sub Class_Initialize: Name = \"new\": WScript.Echo \"init\": End Sub\n"
          " Sub Class_Terminate: WScript.Echo \"term \" & Name: End Sub\nEnd Class\n"
          "Set a = New Tr: a.Name = \"a\": Set b = a: Set a = Nothing: WScript.Echo \"b holds it\"\n"
          "Set b = Nothing: WScript.Echo \"end\"",
            "init\nb holds it\nterm a\nend" },
        { "Class Tr\n Sub Class_Terminate: WScript.Echo \"term\": End Sub\nEnd Class\n"
          "Sub P: Dim o: Set o = New Tr: WScript.Echo \"in P\": End Sub\nP: WScript.Echo \"after P\"",
            "in P\nterm\nafter P" },
        { "Class Tr\n Sub Class_Terminate: WScript.Echo \"term\": End Sub\nEnd Class\nx = TypeName(New Tr): "
          "WScript.Echo x",
            "term\nTr" },
        { "Class Tr\n Sub Class_Terminate: WScript.Echo \"term at end\": End Sub\nEnd Class\nSet keep = New "
          "Tr\nWScript.Echo \"last\"",
            "last\nterm at end" },
        { "Class Tr\n Sub Class_Initialize(x): End Sub\nEnd Class",
            "error 1053: Class initialize or terminate do not have arguments (line 2)" },
    });
}

TEST(VbsClasses, SetAndNothing)
{
    expectScripts({
        { "Set x = Nothing: WScript.Echo TypeName(x), IsObject(x), x Is Nothing", "Nothing True True" },
        { "Set x = 5", "error 424: Object required (line 1)" },
        { "Set x = Nothing: x.Foo", "error 424: Object required (line 1)" },
        { "x = 5: x.Foo", "error 424: Object required (line 1)" },
        { "Class Box: End Class\nSet a = New Box: b = a",
            "error 438: Object doesn't support this property or method (line 2)" },
    });
}

} // namespace
