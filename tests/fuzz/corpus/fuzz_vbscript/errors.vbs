On Error Resume Next
x = 1 / 0: y = Array(1)(3): Err.Raise vbObjectError + 7, "src", "text"
If 1 / 0 Then z = Err.Number & Err.Description
On Error GoTo 0
Sub Recurse(n): If n > 0 Then Recurse n - 1
End Sub
Recurse 50
Function Twice(ByVal v, w): w = w * 2: Twice = v * 2: End Function
q = 1: r = Twice(q, q) + Twice((q), q)
Value = Twice(3, q) & Host.Value & Twice(q)
