' The benchmark's work in VBScript; work.py does the same in Python and
' prints the same lines.
Function Fib(n)
  If n < 2 Then
    Fib = n
  Else
    Fib = Fib(n - 1) + Fib(n - 2)
  End If
End Function

Class Point
  Public X, Y
  Public Function Dist2()
    Dist2 = X * X + Y * Y
  End Function
End Class

Dim i, j, total, f, s, d, k, parts, p, arr(999)

' Arithmetic: whole numbers and doubles.
total = 0
For i = 1 To 2000000
  total = total + (i Mod 7) * 3 - i \ 5
Next
f = 0
For i = 1 To 1000000
  f = f + i / 3 - Sqr(i) * 0.5
Next
WScript.Echo "arithmetic", total, Round(f)

' Strings: building, searching, cutting.
s = ""
For i = 1 To 200000
  s = s & Chr(65 + i Mod 26)
Next
j = 0
For i = 1 To 100000
  If InStr(Mid(s, i, 10), "XYZ") > 0 Then j = j + 1
Next
parts = Split(Replace(Left(s, 26000), "Z", "Z,"), ",")
WScript.Echo "strings", Len(s), j, UBound(parts), UCase(LCase(Mid(s, 1000, 5)))

' A recursive function.
WScript.Echo "recursion", Fib(24)

' Scripting.Dictionary: adding, updating, testing, walking the keys.
Set d = CreateObject("Scripting.Dictionary")
For i = 1 To 200000
  k = "k" & (i Mod 5000)
  If d.Exists(k) Then
    d(k) = d(k) + i
  Else
    d.Add k, i
  End If
Next
total = 0
For Each k In d.Keys
  total = total + d(k)
Next
WScript.Echo "dictionary", d.Count, total

' Arrays and objects.
For i = 0 To 999
  arr(i) = i * 2
Next
total = 0
For j = 1 To 300
  For i = 0 To 999
    total = total + arr(i)
  Next
Next
Set p = New Point
f = 0
For i = 1 To 200000
  p.X = i Mod 100
  p.Y = 3
  f = f + p.Dist2()
Next
WScript.Echo "arrays", total, f
