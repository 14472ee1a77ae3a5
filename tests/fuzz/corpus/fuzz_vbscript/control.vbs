Option Explicit
Dim i, s, a(), d, k
ReDim a(4)
For i = 0 To 4 Step 2: a(i) = i * 1.5: Next
ReDim Preserve a(6)
For Each k In a: s = s & k & ",": Next
Select Case Len(s)
Case 1, 2: s = "short"
Case Else: s = UCase(s)
End Select
Do While i > 0: i = i - 1: If i = 2 Then Exit Do
Loop
While i < 5: i = i + 1: Wend
Set d = CreateObject("Scripting.Dictionary"): d("k") = a: d.Add "j", 2
For Each k In d.Keys: s = s & TypeName(d(k)): Next
Execute "Dim n: n = 5": ExecuteGlobal "Function G(x): G = x & Eval(""1+1""): End Function"
s = G(s) & GetRef("G")(1) & #1/2/2003# & &HFF & -2 ^ 2 & (3 Mod 2) & (7 \ 2) & ("a" < "b") & (Null & 1)
Erase a
