var searchData=
[
  ['orvmotion_2eh_0',['orvmotion.h',['../orvmotion_8h.html',1,'']]]
];
