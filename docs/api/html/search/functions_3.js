var searchData=
[
  ['moveabsolute_0',['MoveAbsolute',['../classOrvane_1_1Motion_1_1AxisComponents.html#acf8ef4760b5736b3ec316d0c94af165d',1,'Orvane::Motion::AxisComponents']]],
  ['moverelative_1',['MoveRelative',['../classOrvane_1_1Motion_1_1AxisComponents.html#a2b2e445347355ef3cdf4def718dbcca1',1,'Orvane::Motion::AxisComponents']]]
];
