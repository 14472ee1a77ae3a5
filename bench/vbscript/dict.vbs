' Scripting.Dictionary against Python's dict (dict.py): adding, testing,
' reading, updating and walking string keys.
Dim d, i, k, total
Set d = CreateObject("Scripting.Dictionary")
For i = 1 To 300000
  k = "key" & (i Mod 20000)
  If d.Exists(k) Then
    d.Item(k) = d.Item(k) + 1
  Else
    d.Add k, 1
  End If
Next
total = 0
For Each k In d.Keys
  total = total + d(k)
Next
WScript.Echo "dictionary", d.Count, total
